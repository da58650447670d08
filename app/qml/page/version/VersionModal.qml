import QtQuick
import QtQuick.Controls
import Brevane

// The side menu's version dialog: "latest" with OK, or the newer release with its notes and the download.
// A required update has no close icon, and Escape does nothing.
FocusScope {
    id: dialog
    objectName: "versionModal"
    property var modal: null
    property var versionData: AppVersionData.versionMap
    readonly property alias controller: ctl
    implicitWidth: 330
    implicitHeight: 200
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

    Keys.onEscapePressed: if (!(ctl.newer && ctl.forced)) DFModal.close(dialog)

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.color("versionBackground")
    }

    DFIconButton {
        objectName: "versionClose"
        visible: ctl.newer && !ctl.forced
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
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 8
        Label {
            objectName: "versionHeading"
            width: parent.width - 16
            text: ctl.newer ? qsTr("检测到有新版本，当前版本号：") : qsTr("APP版本")
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.Wrap
            color: Theme.color("text")
        }
        Label {
            objectName: "versionLine"
            visible: ctl.newer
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
        y: 92
        width: parent.width - 48
        height: parent.height - y - 64
        contentHeight: bodyText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Label {
            id: bodyText
            objectName: "versionBody"
            width: notes.width
            text: ctl.newer ? ctl.description : qsTr("已是最新版本")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.color("text")
        }
    }

    DFButton {
        objectName: "versionButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        implicitHeight: 40
        text: ctl.newer ? qsTr("下载更新") : qsTr("我知道了")
        enabled: !ctl.busy
        onClicked: ctl.newer ? ctl.handleUpgrade(false) : DFModal.close(dialog)
    }
}
