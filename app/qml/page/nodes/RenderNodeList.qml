import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevane

// The catalogue by country: one collapsible section per country (flag, name, signal, arrow) and one row per
// node (name, level badge, tags, speed, favourite and selection marks). `type` and `group` come from the
// filter bar; the list grows to its content and scrolls with the page that holds it.
Item {
    id: list
    objectName: "renderNodeList"
    property int type: 0
    property int group: 0
    readonly property alias controller: ctl
    // How many countries are listed (0 while loading or empty).
    readonly property int count: ctl.countries.length

    width: parent ? parent.width : 0
    implicitHeight: ctl.countries.length > 0 ? sections.implicitHeight
                  : ctl.loading ? loadingState.implicitHeight : empty.implicitHeight

    RenderNodeListController {
        id: ctl
        type: list.type
        group: list.group
    }

    function levelColor(level) {
        return level === 3 ? Theme.color("tierSvip") : level === 2 ? Theme.color("tierVip") : Theme.color("tierFree")
    }

    Column {
        id: loadingState
        objectName: "nodeListLoading"
        visible: ctl.countries.length === 0 && ctl.loading
        width: parent.width
        // Close under the filter bar: on the home page only the list's first 90 pixels are in view.
        topPadding: 12
        bottomPadding: 24
        spacing: 10
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            running: loadingState.visible
            // The accent in every style (the desktop default draws in the text colour).
            palette.dark: Theme.color("primary")
            palette.text: Theme.color("primary")
        }
        Label {
            objectName: "nodeListLoadingText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("节点加载中…")
            color: Theme.color("textMuted")
            font.pixelSize: 14
        }
    }

    Column {
        id: empty
        visible: ctl.countries.length === 0 && !ctl.loading
        width: parent.width
        topPadding: 36
        bottomPadding: 36
        spacing: 10
        Label {
            objectName: "nodeListEmpty"
            anchors.horizontalCenter: parent.horizontalCenter
            text: list.type === 10 ? qsTr("还没有收藏的节点") : qsTr("暂无节点")
            color: Theme.color("textMuted")
            font.pixelSize: 14
        }
    }

    Column {
        id: sections
        width: parent.width
        spacing: 0

        Repeater {
            model: ctl.countries
            delegate: Column {
                id: section
                required property var modelData
                required property int index
                readonly property string code: modelData.code
                readonly property bool open: ctl.expanded[code] === true
                objectName: "country_" + code
                width: sections.width

                AbstractButton {
                    id: countryHeader
                    objectName: "countryHeader_" + section.code
                    width: parent.width
                    height: 56
                    hoverEnabled: true
                    text: section.modelData.name
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.description: section.open ? qsTr("已展开") : qsTr("已收起")
                    onClicked: ctl.toggle(section.code)
                    background: Rectangle {
                        radius: 10
                        color: countryHeader.hovered ? Theme.color("hover") : "transparent"
                    }
                    contentItem: Item {
                        Rectangle {
                            id: flagFrame
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 34
                            height: 24
                            radius: 4
                            color: Theme.color("flagPlaceholder")
                            clip: true
                            Flag {
                                anchors.fill: parent
                                code: section.code
                                Accessible.name: section.modelData.name
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 4
                                color: "transparent"
                                border.color: Theme.color("imageOutline")
                            }
                        }
                        Label {
                            anchors.left: flagFrame.right
                            anchors.leftMargin: 14
                            anchors.right: headerRight.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: countryHeader.text
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.color("text")
                            elide: Text.ElideRight
                        }
                        Row {
                            id: headerRight
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 14
                            Image {
                                objectName: "countrySignal_" + section.code
                                readonly property int level: ctl.revision >= 0 ? ctl.countrySignal(section.code) : 0
                                anchors.verticalCenter: parent.verticalCenter
                                width: 22
                                height: 20
                                sourceSize: Qt.size(44, 40)
                                source: "qrc:/assets/svg_phone/signal_" + level + ".svg"
                                Accessible.role: Accessible.Graphic
                                Accessible.name: qsTr("信号强度 %1").arg(level)
                            }
                            Image {
                                objectName: "countryArrow_" + section.code
                                anchors.verticalCenter: parent.verticalCenter
                                width: 22
                                height: 22
                                sourceSize: Qt.size(44, 44)
                                source: section.open ? "qrc:/assets/svg_phone/mode_arrow_down.svg"
                                                     : "qrc:/assets/svg_phone/mode_arrow_right.svg"
                                Accessible.ignored: true
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "countryDivider_" + section.code
                    visible: !section.open
                    x: 12
                    width: parent.width - 24
                    height: 1
                    color: Theme.color("divider")
                }

                Column {
                    objectName: "countryNodes_" + section.code
                    visible: section.open
                    width: parent.width
                    bottomPadding: 10
                    spacing: 6

                    Repeater {
                        model: section.open ? section.modelData.nodes : []
                        delegate: AbstractButton {
                            id: row
                            required property var modelData
                            required property int index
                            readonly property int nodeId: modelData.id
                            readonly property bool selected: ctl.revision >= 0 && ctl.isSelected(nodeId)
                            readonly property bool favourite: ctl.revision >= 0 && ctl.isFavourite(nodeId)
                            readonly property int speedState: ctl.revision >= 0 ? ctl.speedState(nodeId) : 0
                            objectName: "nodeRow_" + nodeId
                            x: 12
                            width: parent.width - 24
                            height: 52
                            hoverEnabled: true
                            text: modelData.name
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: text
                            Accessible.checked: selected
                            onClicked: ctl.pressNode(section.index, index)

                            background: Rectangle {
                                radius: 10
                                color: row.selected ? Theme.color("primarySoft")
                                                    : row.hovered ? Theme.color("nodeRowHover") : Theme.color("nodeRow")
                                border.width: row.selected ? 1 : 0
                                border.color: Theme.color("nodeRowSelectedBorder")
                            }

                            contentItem: Item {
                                RowLayout {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 16
                                    anchors.right: rowRight.left
                                    anchors.rightMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8
                                    Label {
                                        objectName: "nodeName_" + row.nodeId
                                        // Room for the bold (selected) form: the implicit width can lag
                                        // behind the switch to bold, which cut names with room to spare.
                                        TextMetrics {
                                            id: boldName
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 14
                                            font.bold: true
                                            text: row.text
                                        }
                                        Layout.maximumWidth: Math.ceil(Math.max(implicitWidth, boldName.advanceWidth)) + 2
                                        Layout.preferredWidth: Layout.maximumWidth
                                        Layout.fillWidth: true
                                        text: row.text
                                        font.pixelSize: 14
                                        font.bold: row.selected
                                        color: Theme.color("text")
                                        elide: Text.ElideRight
                                    }
                                    Rectangle {
                                        objectName: "nodeBadge_" + row.nodeId
                                        visible: row.modelData.badge !== ""
                                        readonly property string text: badgeLabel.text
                                        implicitWidth: badgeLabel.implicitWidth + 12
                                        implicitHeight: 20
                                        radius: 5
                                        color: "transparent"
                                        border.width: 1
                                        border.color: list.levelColor(row.modelData.vipType)
                                        Label {
                                            id: badgeLabel
                                            anchors.centerIn: parent
                                            text: row.modelData.badge
                                            font.pixelSize: 11
                                            font.bold: true
                                            color: list.levelColor(row.modelData.vipType)
                                        }
                                    }
                                    Repeater {
                                        model: row.modelData.tags
                                        delegate: Rectangle {
                                            required property string modelData
                                            objectName: "nodeTag"
                                            readonly property string text: modelData
                                            implicitWidth: tagLabel.implicitWidth + 12
                                            implicitHeight: 20
                                            radius: 5
                                            color: Theme.color("nodeTag")
                                            Label {
                                                id: tagLabel
                                                anchors.centerIn: parent
                                                text: parent.modelData
                                                font.pixelSize: 11
                                                color: Theme.color("primary")
                                            }
                                        }
                                    }
                                    Item { Layout.fillWidth: true }
                                }

                                Row {
                                    id: rowRight
                                    anchors.right: parent.right
                                    anchors.rightMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 12
                                    Label {
                                        objectName: "nodeSpeed_" + row.nodeId
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: row.speedState !== RenderNodeListController.NoSpeed
                                        text: ctl.revision >= 0 ? ctl.speedText(row.nodeId) : ""
                                        color: row.speedState === RenderNodeListController.TimedOut
                                               ? Theme.color("danger") : Theme.color("success")
                                        font.pixelSize: 13
                                        font.bold: true
                                    }
                                    DFIconButton {
                                        objectName: "nodeFavourite_" + row.nodeId
                                        anchors.verticalCenter: parent.verticalCenter
                                        iconSize: 20
                                        iconSource: row.favourite ? "qrc:/assets/svg_phone/mode_like_on.svg"
                                                                  : "qrc:/assets/svg_phone/mode_like_off.svg"
                                        accessibleName: row.favourite ? qsTr("取消收藏") : qsTr("加入收藏")
                                        onClicked: ctl.pressFavourite(section.index, row.index)
                                    }
                                    Image {
                                        objectName: "nodeCheck_" + row.nodeId
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 20
                                        height: 20
                                        sourceSize: Qt.size(40, 40)
                                        source: row.selected ? "qrc:/assets/svg_phone/mode_checked.svg"
                                                             : "qrc:/assets/svg_phone/mode_unchecked.svg"
                                        Accessible.ignored: true
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
