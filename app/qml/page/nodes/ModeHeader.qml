import QtQuick
import QtQuick.Controls
import Brevane

// The routing-mode switch: "智能模式" (rule mode) and "全局代理" (global mode). The shown mode's segment is
// white with purple text; the first switch to global mode asks through the notice.
Rectangle {
    id: header
    objectName: "modeHeader"
    readonly property alias controller: ctl
    readonly property int mode: ctl.mode

    implicitWidth: 264
    implicitHeight: 40
    radius: height / 2
    color: Theme.color("segmentTrack")

    ModeHeaderController {
        id: ctl
        onNoticeRequested: DFModal.show(Qt.resolvedUrl("GlobalModeNotice.qml"), 440, { controller: ctl })
    }

    Rectangle {
        id: knob
        y: 3
        x: ctl.mode === 1 ? 3 : header.width / 2
        width: header.width / 2 - 3
        height: header.height - 6
        radius: height / 2
        color: Theme.color("card")
        border.color: Theme.color("border")
        Behavior on x { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }

    Row {
        anchors.fill: parent
        Repeater {
            model: [
                { mode: 1, name: "modeRule", text: qsTr("智能模式") },
                { mode: 2, name: "modeGlobal", text: qsTr("全局代理") }
            ]
            delegate: AbstractButton {
                id: segment
                required property var modelData
                objectName: modelData.name
                width: header.width / 2
                height: header.height
                hoverEnabled: true
                checkable: false
                text: modelData.text
                readonly property bool current: ctl.mode === modelData.mode
                Accessible.role: Accessible.RadioButton
                Accessible.name: text
                Accessible.checked: current
                onClicked: ctl.changeMode(modelData.mode)
                contentItem: Label {
                    text: segment.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 14
                    font.bold: segment.current
                    color: segment.current ? Theme.color("primary")
                                           : segment.hovered ? Theme.color("textSecondary") : Theme.color("segmentText")
                    elide: Text.ElideRight
                }
                background: Item {}
            }
        }
    }
}
