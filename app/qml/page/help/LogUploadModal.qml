import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// Asks before the connection log goes to support; stays open when the upload is refused.
Item {
    id: dialog
    objectName: "logUploadModal"
    property var modal: null
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 32

    LogUploadController {
        id: ctl
        onUploaded: DFModal.close(dialog)
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
        DFModalTitle {
            Layout.fillWidth: true
            title: qsTr("提示")
        }
        Label {
            objectName: "logUploadQuestion"
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 8
            text: qsTr("是否确认上传连接日志？")
            wrapMode: Text.Wrap
            font.pixelSize: 15
            color: Theme.color("text")
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 28
            spacing: 16
            DFButton {
                objectName: "logUploadCancel"
                filled: false
                text: qsTr("取消")
                onClicked: DFModal.close(dialog)
            }
            DFButton {
                objectName: "logUploadConfirm"
                text: qsTr("确定")
                enabled: !ctl.busy
                onClicked: ctl.confirm()
            }
        }
    }
}
