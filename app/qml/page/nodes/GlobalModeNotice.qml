import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The notice before the first switch to global mode. "确认切换" completes the switch through the header's
// controller; ticking "不再提示" stops it from coming back.
NodeDialog {
    id: notice
    objectName: "globalModeNotice"
    property var controller: null
    property var modal: null
    property bool dontAskAgain: false

    title: qsTr("全局模式须知")

    onCancelled: DFModal.close(notice)
    onConfirmed: {
        DFModal.close(notice)
        if (controller)
            controller.confirmNotice(dontAskAgain)
    }

    Label {
        objectName: "globalModeText"
        Layout.fillWidth: true
        text: qsTr("全部网络流量将会通过代理服务器，会导致访问国内网站速度降低。")
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.color("textSecondary")
        font.pixelSize: 15
        lineHeight: 1.4
    }

    AbstractButton {
        id: tick
        objectName: "dontAskAgain"
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: tickRow.implicitWidth + 12
        implicitHeight: 32
        checkable: true
        checked: notice.dontAskAgain
        onToggled: notice.dontAskAgain = checked
        hoverEnabled: true
        text: qsTr("不再提示")
        Accessible.role: Accessible.CheckBox
        Accessible.name: text
        Accessible.checked: checked
        contentItem: Row {
            id: tickRow
            spacing: 8
            leftPadding: 6
            Image {
                objectName: "dontAskAgainMark"
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                sourceSize: Qt.size(36, 36)
                source: tick.checked ? "qrc:/assets/svg_phone/mode_checked.svg" : "qrc:/assets/svg_phone/mode_unchecked.svg"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: tick.text
                color: tick.hovered ? Theme.color("primary") : Theme.color("textSecondary")
                font.pixelSize: 14
            }
        }
        background: Item {}
    }
}
