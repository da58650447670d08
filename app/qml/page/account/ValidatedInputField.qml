import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Brevane

// The text field of the account dialogs: a framed line with a hint, the rule's message in small red text
// under the line, and by kind a trailing eye (password) or a send-code button with its countdown.
FocusScope {
    id: field

    // "normal", "password" or "verificationCode"
    property string kind: "normal"
    property string hint
    // An AccountRules error; None shows nothing.
    property int error: AccountRules.None
    // The resend countdown of a verificationCode field.
    property CodeCountdown countdown: null
    property alias text: input.text
    property alias input: input
    property bool hidden: true

    // Every new text the user types.
    signal edited(string text)
    signal sendCodeClicked()

    readonly property string errorText: messageFor(error)

    function messageFor(e) {
        switch (e) {
        case AccountRules.AccountEmpty: return qsTr("请输入账号或邮箱")
        case AccountRules.PasswordEmpty: return qsTr("请输入密码")
        case AccountRules.PasswordInvalid: return qsTr("请输入正确格式的密码")
        case AccountRules.EmailEmpty: return qsTr("请输入邮箱")
        case AccountRules.EmailAddressEmpty: return qsTr("请输入邮箱地址")
        case AccountRules.EmailInvalid: return qsTr("请输入正确格式的邮箱")
        case AccountRules.CodeEmpty: return qsTr("请输入验证码")
        }
        return ""
    }

    implicitWidth: 462
    implicitHeight: frame.height

    Rectangle {
        id: frame
        width: parent.width
        height: field.errorText.length ? 66 : 50
        radius: 10
        color: Theme.color("inputBackground")
        border.width: input.activeFocus || field.errorText.length ? 1.5 : 1
        border.color: field.errorText.length ? Theme.color("danger")
                      : input.activeFocus ? Theme.color("primary")
                      : Theme.color("border")
        Behavior on height { NumberAnimation { duration: 120 } }

        TextField {
            id: input
            objectName: field.objectName + "Input"
            x: 16
            y: 0
            width: trailing.x - x - 8
            height: 50
            focus: true
            leftPadding: 0
            rightPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            placeholderText: field.hint
            placeholderTextColor: Theme.color("textMuted")
            color: Theme.color("text")
            selectionColor: Theme.color("primary")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            echoMode: field.kind === "password" && field.hidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            inputMethodHints: field.kind === "password" ? Qt.ImhHiddenText | Qt.ImhNoPredictiveText
                              : field.kind === "verificationCode" ? Qt.ImhDigitsOnly : Qt.ImhNoAutoUppercase
            background: null
            Accessible.name: field.hint
            Accessible.description: field.errorText
            onTextEdited: field.edited(text)
        }

        Item {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: 0
            height: 50
            width: field.kind === "password" ? eye.width
                   : field.kind === "verificationCode" ? sendCode.width : 0

            AbstractButton {
                id: eye
                objectName: field.objectName + "Eye"
                visible: field.kind === "password"
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: field.hidden ? qsTr("显示密码") : qsTr("隐藏密码")
                onClicked: field.hidden = !field.hidden

                contentItem: Shape {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    antialiasing: true
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        strokeColor: Theme.color("textSecondary")
                        strokeWidth: 1.6
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        startX: 1; startY: 10
                        PathQuad { x: 19; y: 10; controlX: 10; controlY: field.hidden ? 18 : -1 }
                        PathMove { x: 1; y: 10 }
                        PathQuad { x: 19; y: 10; controlX: 10; controlY: field.hidden ? 18 : 21 }
                    }
                    // The open eye shows its pupil; the closed one its lashes.
                    ShapePath {
                        strokeColor: Theme.color("textSecondary")
                        strokeWidth: field.hidden ? 1.6 : 0
                        fillColor: field.hidden ? "transparent" : Theme.color("textSecondary")
                        capStyle: ShapePath.RoundCap
                        startX: field.hidden ? 5 : 12.6; startY: field.hidden ? 14 : 10
                        PathLine { x: field.hidden ? 3.5 : 12.6; y: field.hidden ? 16.5 : 10 }
                        PathMove { x: field.hidden ? 10 : 10; y: field.hidden ? 15 : 7.4 }
                        PathArc { x: field.hidden ? 10 : 10; y: field.hidden ? 17.5 : 12.6; radiusX: 2.6; radiusY: 2.6; useLargeArc: true }
                        PathMove { x: field.hidden ? 15 : 10; y: field.hidden ? 14 : 12.6 }
                        PathLine { x: field.hidden ? 16.5 : 10; y: field.hidden ? 16.5 : 7.4 }
                    }
                }
            }

            AbstractButton {
                id: sendCode
                objectName: field.objectName + "Send"
                readonly property bool counting: field.countdown !== null && field.countdown.running
                visible: field.kind === "verificationCode"
                enabled: !counting
                anchors.verticalCenter: parent.verticalCenter
                height: 32
                width: Math.max(64, sendLabel.implicitWidth + 8)
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.Button
                Accessible.name: sendLabel.text
                onClicked: field.sendCodeClicked()

                contentItem: Label {
                    id: sendLabel
                    objectName: field.objectName + "SendText"
                    text: sendCode.counting ? field.countdown.seconds + "s" : qsTr("发送验证码")
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: !sendCode.counting
                    color: sendCode.counting ? Theme.color("textMuted")
                           : sendCode.pressed ? Theme.color("primaryDark")
                           : Theme.color("primary")
                }
                background: null
            }
        }

        Label {
            objectName: field.objectName + "Error"
            x: 16
            y: 42
            width: parent.width - 32
            visible: field.errorText.length > 0
            text: field.errorText
            color: Theme.color("danger")
            font.family: Theme.fontFamily
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
}
