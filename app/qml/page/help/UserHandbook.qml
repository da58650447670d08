import QtQuick
import QtQuick.Controls
import Brevane

// The handbook: category pills (wrapping) and the selected category's articles as collapsible panels.
Item {
    id: handbook
    objectName: "userHandbook"
    readonly property alias controller: ctl

    HelpController {
        id: ctl
    }

    BusyIndicator {
        objectName: "handbookLoading"
        anchors.horizontalCenter: parent.horizontalCenter
        running: ctl.loading
        visible: running
    }

    Flow {
        id: pills
        objectName: "categoryPills"
        visible: !ctl.loading
        width: parent.width
        spacing: 10
        Repeater {
            model: ctl.categories
            delegate: AbstractButton {
                id: pill
                required property var modelData
                required property int index
                readonly property bool selected: index === ctl.selectedIndex
                objectName: "categoryPill_" + index
                implicitWidth: pillText.implicitWidth + 32
                implicitHeight: 34
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.name
                onClicked: ctl.select(index)
                background: Rectangle {
                    radius: height / 2
                    color: pill.selected ? Theme.color("primary") : pill.hovered ? Theme.color("primaryLight") : Theme.color("card")
                    border.color: pill.selected ? Theme.color("primary") : Theme.color("border")
                }
                contentItem: Label {
                    id: pillText
                    text: pill.modelData.name
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 14
                    font.bold: pill.selected
                    color: pill.selected ? Theme.color("onPrimary") : Theme.color("text")
                }
            }
        }
    }

    DFCollapse {
        objectName: "handbookArticles"
        anchors.top: pills.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        articles: ctl.articles
    }

    Component.onCompleted: ctl.start()
}
