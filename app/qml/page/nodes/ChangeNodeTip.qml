import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The change-node confirmation: asked before a node change would drop the running connection. Answers the
// UI port's question; only "确认切换" lets the change go ahead.
NodeDialog {
    id: tip
    objectName: "changeNodeTip"
    property int questionId: 0
    property string kind
    property var args: ({})
    property var modal: null
    property bool answered: false

    title: qsTr("温馨提示")

    function reply(accepted) {
        if (answered)
            return
        answered = true
        DFModal.close(tip)
        UiPort.answer(questionId, accepted)
    }

    onCancelled: reply(false)
    onConfirmed: reply(true)

    Label {
        objectName: "changeNodeText"
        Layout.fillWidth: true
        text: qsTr("是否断开当前节点，选择其它节点？")
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.color("textSecondary")
        font.pixelSize: 15
        lineHeight: 1.4
    }
}
