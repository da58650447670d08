import QtQuick
import QtQuick.Controls
import Brevane

// The category tabs: a scrollable row, the selected tab bold and underlined.
ListView {
    id: tabs
    objectName: "typeTab"
    property var categories: []
    property int selectedIndex: 0
    signal tabClicked(int index)

    orientation: ListView.Horizontal
    implicitHeight: 40
    spacing: 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: categories
    delegate: AbstractButton {
        id: tab
        required property var modelData
        required property int index
        readonly property bool selected: index === tabs.selectedIndex
        objectName: "typeTab_" + index
        height: tabs.height
        implicitWidth: label.implicitWidth
        Accessible.role: Accessible.PageTab
        Accessible.name: modelData.name
        onClicked: tabs.tabClicked(index)
        contentItem: Label {
            id: label
            text: tab.modelData.name
            font.pixelSize: 15
            font.bold: tab.selected
            color: tab.selected ? Theme.color("accent") : Theme.color("textSecondary")
            verticalAlignment: Text.AlignVCenter
        }
        background: Item {
            Rectangle {
                visible: tab.selected
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(24, parent.width)
                height: 3
                radius: 1.5
                color: Theme.color("accent")
            }
        }
    }
}
