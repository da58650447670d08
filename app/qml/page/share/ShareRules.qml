import QtQuick
import QtQuick.Controls
import Brevane

// The reward rules over a blurred window: a white card with its title, the service's text and "Confirm".
// Only the card's own controls close it.
Popup {
    id: popup
    objectName: "shareRules"
    property string rule

    parent: Overlay.overlay
    width: 440
    height: Math.min(card.implicitHeight, (parent ? parent.height : 600) - 80)
    x: Math.round(((parent ? parent.width : 0) - width) / 2)
    y: Math.round(((parent ? parent.height : 0) - height) / 2)
    padding: 0
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    focus: true

    // The window under the card, blurred by 4 in both directions (under the software renderer, veiled), and
    // tinted.
    Overlay.modal: Item {
        objectName: "shareRulesBackdrop"
        readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software
                                        && GraphicsInfo.api !== GraphicsInfo.Unknown
        ShaderEffectSource {
            id: snapshot
            anchors.fill: parent
            visible: false
            live: false
            sourceItem: parent.shaders && popup.parent && popup.parent.parent ? popup.parent.parent : null
            sourceRect: Qt.rect(0, 0, width, height)
        }
        GaussianBackdrop {
            anchors.fill: parent
            source: snapshot
        }
        Rectangle {
            anchors.fill: parent
            color: Theme.color("blurBarrier")
        }
    }

    background: Rectangle {
        radius: 20
        color: Theme.color("card")
    }

    contentItem: Item {
        objectName: "shareRulesCard"
        Column {
            id: card
            width: parent.width
            topPadding: 28
            bottomPadding: 28
            spacing: 18

            Label {
                objectName: "shareRulesTitle"
                x: 32
                width: parent.width - 96
                text: qsTr("奖励规则")
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.bold: true
                color: Theme.color("accent")
                Accessible.role: Accessible.Heading
            }

            Flickable {
                x: 32
                width: parent.width - 64
                height: Math.min(ruleText.implicitHeight, 360)
                contentHeight: ruleText.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Label {
                    id: ruleText
                    objectName: "shareRulesText"
                    width: parent.width
                    text: popup.rule
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.textStyle("bodyMedium")
                    lineHeight: 1.5
                    color: Theme.color("text")
                }
            }

            DFButton {
                objectName: "shareRulesConfirm"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                text: qsTr("确定")
                onClicked: popup.close()
            }
        }

        DFIconButton {
            objectName: "shareRulesClose"
            anchors.top: parent.top
            anchors.topMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 20
            iconSource: "qrc:/assets/svg_pc/x.svg"
            iconSize: 20
            accessibleName: qsTr("关闭")
            onClicked: popup.close()
        }
    }
}
