import QtQuick
import Brevane

// An icon button that copies `copyText`, with the "copied" toast.
DFIconButton {
    property string copyText
    property string successText
    objectName: "copyButton"
    iconSize: 24
    accessibleName: qsTr("复制")
    onClicked: UiHelpers.handleCopy(copyText, successText)
}
