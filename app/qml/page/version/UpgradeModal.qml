import QtQuick
import QtQuick.Controls
import Brevane

// The home page's update prompt for a newer release. A required update has no close icon, and Escape does
// nothing.
FocusScope {
    id: dialog
    objectName: "upgradeModal"
    property var modal: null
    property var versionData: AppVersionData.versionMap
    readonly property alias controller: ctl
    implicitWidth: 330
    implicitHeight: 260
    focus: true
    // The frame gives focus to the popup, not to this scope: take it, so Escape reaches the rule below.
    Component.onCompleted: forceActiveFocus()

    VersionController {
        id: ctl
        versionId: dialog.versionData ? dialog.versionData.versionId : 0
        versionNo: dialog.versionData ? dialog.versionData.versionNo : ""
        description: dialog.versionData ? dialog.versionData.description : ""
        packageUrl: dialog.versionData ? dialog.versionData.packageUrl : ""
        forceUpdate: dialog.versionData ? dialog.versionData.forceUpdate : 2
    }

    Keys.onEscapePressed: if (!ctl.forced) DFModal.close(dialog)

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.color("card")
        // The barrier is clear: the edge keeps the white box apart from a white page behind it.
        border.color: Theme.color("border")
    }

    DFIconButton {
        objectName: "upgradeClose"
        visible: !ctl.forced
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        iconSource: "qrc:/assets/svg_pc/x.svg"
        iconSize: 16
        accessibleName: qsTr("关闭")
        onClicked: DFModal.close(dialog)
    }

    Column {
        id: head
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 8
        Label {
            objectName: "upgradeHeading"
            text: qsTr("版本更新")
            font.pixelSize: 18
            font.bold: true
            color: Theme.color("text")
        }
        Label {
            objectName: "upgradeLine"
            width: parent.width
            text: qsTr("检测到有新版本，当前版本号：") + ctl.versionNo
            font.pixelSize: 13
            wrapMode: Text.Wrap
            color: Theme.color("textSecondary")
        }
    }

    Flickable {
        id: notes
        x: 24
        anchors.top: head.bottom
        anchors.topMargin: 12
        width: parent.width - 48
        anchors.bottom: button.top
        anchors.bottomMargin: 12
        contentHeight: bodyText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Label {
            id: bodyText
            objectName: "upgradeBody"
            width: notes.width
            text: ctl.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.color("text")
        }
    }

    DFButton {
        id: button
        objectName: "upgradeButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        implicitHeight: 40
        text: qsTr("下载更新")
        enabled: !ctl.busy
        onClicked: ctl.handleUpgrade(true)
    }
}
