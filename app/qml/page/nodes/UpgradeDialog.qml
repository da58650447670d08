import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The membership prompt for a node above the user's level: the reason, a countdown, and the way to the
// membership plans, taken by itself when the countdown runs out.
NodeDialog {
    id: prompt
    objectName: "upgradeDialog"
    property string message
    property int level: 0
    property var modal: null
    readonly property alias controller: ctl

    title: qsTr("温馨提示")
    confirmText: qsTr("去升级")

    UpgradeDialogController {
        id: ctl
        level: prompt.level
        onCloseRequested: DFModal.close(prompt)
    }

    onCancelled: ctl.cancel()
    onConfirmed: ctl.upgradeNow()

    // The countdown starts once the prompt is drawn and ends whenever it closes.
    Component.onCompleted: Qt.callLater(ctl.start)
    Connections {
        target: prompt.modal
        ignoreUnknownSignals: true
        function onClosed() { ctl.stop() }
    }

    Image {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 64
        Layout.preferredHeight: 64
        sourceSize: Qt.size(128, 128)
        source: "qrc:/assets/nodes/upgrade_crown.svg"
        Accessible.ignored: true
    }

    Label {
        objectName: "upgradeMessage"
        Layout.fillWidth: true
        text: prompt.message
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.color("text")
        font.pixelSize: 15
        lineHeight: 1.4
    }

    Label {
        objectName: "upgradeCountdown"
        Layout.fillWidth: true
        text: qsTr("%1秒后自动跳转").arg(ctl.countdown)
        horizontalAlignment: Text.AlignHCenter
        color: Theme.color("textMuted")
        font.pixelSize: 13
    }
}
