import QtQuick
import QtQuick.Controls
import Brevane

// Six cells for a six-digit code. One hidden text input takes the digits (typed or filled in by the
// system's one-time-code suggestion); the cells show them and outline the one being typed.
FocusScope {
    id: code
    property alias text: input.text
    readonly property int length: 6
    signal completed(string code)

    implicitWidth: 462
    implicitHeight: 58

    function clear() { input.text = "" }

    TextInput {
        id: input
        objectName: code.objectName + "Input"
        width: 1
        height: 1
        opacity: 0
        focus: true
        maximumLength: code.length
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        Accessible.role: Accessible.EditableText
        Accessible.name: qsTr("验证码")
        onTextEdited: if (text.length === code.length) code.completed(text)
    }

    Row {
        anchors.fill: parent
        spacing: (parent.width - 6 * 58) / 5

        Repeater {
            model: code.length
            delegate: Rectangle {
                required property int index
                readonly property bool current: input.activeFocus
                                                && (index === input.text.length
                                                    || (index === code.length - 1 && input.text.length === code.length))
                objectName: "codeCell" + index
                width: 58
                height: 58
                radius: 12
                color: Theme.color("inputBackground")
                border.width: current ? 2 : 1
                border.color: current ? Theme.color("primary") : Theme.color("border")

                Label {
                    anchors.centerIn: parent
                    text: input.text.charAt(index)
                    font.family: Theme.fontFamily
                    font.pixelSize: 26
                    font.bold: true
                    color: Theme.color("text")
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onClicked: input.forceActiveFocus()
    }
}
