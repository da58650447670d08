import QtQuick
import QtQuick.Controls
import Brevane

// A document dialog: a service-kept HTML document under a title. Opened for the member service agreement by
// default; the other documents open it with their own title and document name.
ModalWrapper {
    id: dialog
    objectName: "documentModal"
    property string documentName: "member_service_content"
    readonly property alias controller: ctl

    title: qsTr("会员服务协议")
    modalHeight: 560
    implicitHeight: modalHeight

    DocumentController {
        id: ctl
        documentName: dialog.documentName
    }
    Component.onCompleted: Qt.callLater(ctl.load)

    Flickable {
        objectName: "documentScroll"
        anchors.fill: parent
        anchors.bottomMargin: 28
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Label {
            id: content
            objectName: "documentContent"
            width: parent.width - 12
            text: ctl.content
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            color: Theme.color("textSecondary")
            font.pixelSize: 14
            lineHeight: 1.5
            onLinkActivated: link => UrlLauncher.openUrl({ id: 1, jumpType: "url", jumpContent: link })
        }
    }
}
