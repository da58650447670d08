import QtQuick
import QtQuick.Controls
import Brevane

// A document kept by the service, shown as HTML in the titled account-dialog frame, 654 wide. The terms and
// the privacy policy are this dialog with their title and document name; the member-service agreement can
// use it the same way.
ModalWrapper {
    id: dialog
    objectName: "documentModal"
    property string documentName
    readonly property alias controller: ctl
    implicitWidth: 654
    modalHeight: 560

    DocumentController {
        id: ctl
    }

    Flickable {
        objectName: "documentBody"
        width: parent.width
        height: dialog.height - 83 - 32
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Label {
            id: body
            objectName: "documentText"
            width: parent.width - 12
            text: ctl.content
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            lineHeight: 1.4
            color: Theme.color("text")
            onLinkActivated: link => UrlLauncher.openUrl({ id: 1, jumpType: "url", jumpContent: link })
        }
    }

    Component.onCompleted: ctl.load(documentName)
}
