import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The generic answer to a question from an operation: a titled text with a confirm and a cancel button.
// args: title, text, confirmText, cancelText (all optional).
Item {
    id: dialog
    property int questionId: 0
    property string kind
    property var args: ({})
    property var modal: null
    property bool answered: false

    implicitWidth: 420
    implicitHeight: column.implicitHeight + 32

    function reply(accepted) {
        if (answered)
            return
        answered = true
        UiPort.answer(questionId, accepted)
        DFModal.close(dialog)
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
        DFModalTitle {
            Layout.fillWidth: true
            title: dialog.args.title || qsTr("提示")
            onClose: function () { dialog.reply(false) }
        }
        Label {
            objectName: "confirmText"
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 8
            text: dialog.args.text || ""
            wrapMode: Text.Wrap
            font.pixelSize: 15
            color: Theme.color("text")
            lineHeight: 1.4
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 28
            spacing: 16
            DFButton {
                objectName: "confirmCancel"
                filled: false
                text: dialog.args.cancelText || qsTr("取消")
                onClicked: dialog.reply(false)
            }
            DFButton {
                objectName: "confirmOk"
                text: dialog.args.confirmText || qsTr("确定")
                onClicked: dialog.reply(true)
            }
        }
    }
}
