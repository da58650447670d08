import QtQuick
import QtQuick.Controls
import Brevane

// The node filter bar: a row of node-type tabs and a row of group tabs ("全部" first, then the service's
// groups). A pick is reported through filterPicked(type, group) and, when set, the `onFilter` callback;
// the owner hands both to RenderNodeList.
Item {
    id: bar
    objectName: "filterNodeList"
    readonly property int type: ctl.type
    readonly property int group: ctl.group
    readonly property alias controller: ctl
    property var onFilter: null
    signal filterPicked(int type, int group)

    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight

    FilterNodeListController {
        id: ctl
        onPicked: function (type, group) {
            bar.filterPicked(type, group)
            if (typeof bar.onFilter === "function")
                bar.onFilter(type, group)
        }
    }
    Component.onCompleted: ctl.load()

    Column {
        id: column
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            height: 40
            Row {
                id: typeRow
                height: parent.height
                spacing: 28
                Repeater {
                    model: [
                        { value: 0, text: qsTr("所有节点") },
                        { value: 10, text: qsTr("收藏") },
                        { value: 1, text: qsTr("免费节点") },
                        { value: 2, text: qsTr("VIP节点") },
                        { value: 3, text: qsTr("SVIP节点") }
                    ]
                    delegate: AbstractButton {
                        id: typeTab
                        required property var modelData
                        objectName: "typeTab_" + modelData.value
                        readonly property bool current: ctl.type === modelData.value
                        height: typeRow.height
                        implicitWidth: typeLabel.implicitWidth
                        hoverEnabled: true
                        text: modelData.text
                        Accessible.role: Accessible.PageTab
                        Accessible.name: text
                        Accessible.selected: current
                        onClicked: ctl.pickType(modelData.value)
                        contentItem: Item {
                            Label {
                                id: typeLabel
                                anchors.verticalCenter: parent.verticalCenter
                                text: typeTab.text
                                font.pixelSize: 16
                                font.bold: typeTab.current
                                color: typeTab.current ? Theme.color("text")
                                                       : typeTab.hovered ? Theme.color("primary")
                                                                         : Theme.color("textSecondary")
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: typeTab.current ? 22 : 0
                                height: 3
                                radius: 1.5
                                color: Theme.color("primary")
                                Behavior on width { NumberAnimation { duration: 140 } }
                            }
                        }
                        background: Item {}
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.color("divider")
                z: -1
            }
        }

        Flow {
            width: parent.width
            spacing: 10
            Repeater {
                model: ctl.groups
                delegate: AbstractButton {
                    id: groupTab
                    required property var modelData
                    objectName: "groupTab_" + modelData.id
                    readonly property bool current: ctl.group === modelData.id
                    implicitWidth: groupLabel.implicitWidth + 32
                    implicitHeight: 32
                    hoverEnabled: true
                    text: modelData.id === 0 ? qsTr("全部") : modelData.name
                    Accessible.role: Accessible.PageTab
                    Accessible.name: text
                    Accessible.selected: current
                    onClicked: ctl.pickGroup(modelData.id)
                    contentItem: Label {
                        id: groupLabel
                        text: groupTab.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 13
                        font.bold: groupTab.current
                        color: groupTab.current ? Theme.color("onPrimary") : Theme.color("textSecondary")
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: groupTab.current ? Theme.color("primary")
                                                : groupTab.hovered ? Theme.color("primarySoft") : Theme.color("filterChip")
                        border.width: groupTab.current ? 0 : 1
                        border.color: Theme.color("filterChipBorder")
                    }
                }
            }
        }
    }
}
