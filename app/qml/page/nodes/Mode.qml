import QtQuick
import QtQuick.Controls
import Brevane

// The "/mode" page: the routing-mode switch, the fastest-route row, the node filter bar and the node list.
// The catalogue is fetched again once the page is on screen.
Rectangle {
    id: page
    objectName: "modePage"
    color: Theme.color("card")
    radius: 10

    // Kept here like the home page keeps them: the filter bar reports, the list follows.
    property int typeFilter: 0
    property int groupFilter: 0

    ModePageController {
        id: ctl
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: flick.width
            spacing: 0

            DFNavBar {
                width: parent.width
                title: qsTr("模式和位置")
            }

            ModeHeader {
                anchors.horizontalCenter: parent.horizontalCenter
            }

            Item { width: 1; height: 24 }

            AbstractButton {
                id: fastest
                objectName: "modeFastestRow"
                readonly property var record: NodeProvider.minSpeedNode
                x: 24
                width: parent.width - 48
                height: 72
                hoverEnabled: true
                text: qsTr("自动匹配最快路线")
                Accessible.role: Accessible.RadioButton
                Accessible.name: fastest.record.countryName + " " + text
                Accessible.checked: ctl.autoSelected
                onClicked: ctl.pressFastest()

                background: Rectangle {
                    radius: 12
                    color: ctl.autoSelected ? Theme.color("primarySoft") : fastest.hovered ? Theme.color("hover") : Theme.color("card")
                    border.color: ctl.autoSelected ? Theme.color("selectedBorder") : Theme.color("border")
                    border.width: 1
                }
                contentItem: Item {
                    Rectangle {
                        id: fastestFlag
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: fastest.record.countryCode !== ""
                        width: 36
                        height: 26
                        radius: 4
                        clip: true
                        color: Theme.color("flagPlaceholder")
                        Flag {
                            objectName: "modeFastestFlag"
                            anchors.fill: parent
                            code: fastest.record.countryCode
                            Accessible.name: fastest.record.countryName
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 4
                            color: "transparent"
                            border.color: Theme.color("imageOutline")
                        }
                    }
                    Column {
                        anchors.left: fastestFlag.visible ? fastestFlag.right : parent.left
                        anchors.leftMargin: fastestFlag.visible ? 12 : 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Label {
                            objectName: "modeFastestName"
                            text: fastest.record.countryName
                            visible: text !== ""
                            font.pixelSize: 15
                            font.bold: true
                            color: Theme.color("text")
                        }
                        Row {
                            spacing: 4
                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 14
                                height: 14
                                source: "qrc:/assets/svg_phone/mode_flash.svg"
                                sourceSize: Qt.size(28, 28)
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: fastest.text
                                font.pixelSize: 13
                                color: Theme.color("primary")
                            }
                        }
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        Label {
                            objectName: "modeFastestSpeed"
                            anchors.verticalCenter: parent.verticalCenter
                            text: fastest.record.speed + " ms"
                            font.pixelSize: 13
                            color: Theme.color("textSecondary")
                        }
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 20
                            source: "qrc:/assets/svg_phone/signal_" + ctl.fastestSignal + ".svg"
                            sourceSize: Qt.size(44, 40)
                            Accessible.role: Accessible.Graphic
                            Accessible.name: qsTr("信号强度 %1").arg(ctl.fastestSignal)
                        }
                        Image {
                            objectName: "modeFastestCheck"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            source: ctl.autoSelected ? "qrc:/assets/svg_phone/mode_checked.svg"
                                                     : "qrc:/assets/svg_phone/mode_unchecked.svg"
                            sourceSize: Qt.size(40, 40)
                            Accessible.ignored: true
                        }
                    }
                }
            }

            Item { width: 1; height: 24 }

            FilterNodeList {
                objectName: "modeFilter"
                x: 24
                width: parent.width - 48
                onFilterPicked: function (type, group) {
                    page.typeFilter = type
                    page.groupFilter = group
                }
            }

            Item { width: 1; height: 12 }

            RenderNodeList {
                objectName: "modeNodeList"
                x: 24
                width: parent.width - 48
                type: page.typeFilter
                group: page.groupFilter
            }

            Item { width: 1; height: 24 }
        }
    }

    // After the first frame: the catalogue may have changed since start-up.
    Component.onCompleted: Qt.callLater(ctl.reload)
}
