import QtQuick
import QtQuick.Controls
import Brevane

// The home page: the connection picture and control, the fastest-route row, then the node filter bar and
// the node list.
Rectangle {
    id: page
    objectName: "homePC"
    color: Theme.color("card")

    // Node type chosen in the filter bar (0 all, 10 favourites, 1 free, 2 VIP, 3 SVIP) and group (0 all).
    property int typeFilter: 0
    property int groupFilter: 0

    readonly property bool connected: ShellState.connected
    // The loading look: this page's own attempt (with its 300 ms tail) or one started elsewhere.
    readonly property bool busy: home.busy || ShellState.switching
    // On, but the node did not answer the last look or a recovery runs: the picture is not "connected", the
    // knob spins, and a press still disconnects.
    readonly property bool reconnecting: ShellState.reconnecting

    HomeController {
        id: home
    }

    // One figure of the connection: a caption over its value.
    component StatCard: Rectangle {
        required property string name
        required property string caption
        required property string value
        width: 180
        height: 64
        radius: 12
        color: Theme.color("primarySoft")
        border.color: Theme.color("border")
        Accessible.role: Accessible.StaticText
        Accessible.name: caption + " " + value
        Column {
            anchors.centerIn: parent
            spacing: 4
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: caption
                font.pixelSize: 12
                color: Theme.color("textSecondary")
            }
            Label {
                objectName: name
                anchors.horizontalCenter: parent.horizontalCenter
                text: value
                font.pixelSize: 18
                font.bold: true
                color: ShellState.connected ? Theme.color("primary") : Theme.color("textMuted")
            }
        }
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

            // Status picture with the connect control over it.
            Item {
                id: hero
                width: parent.width
                height: 420

                Item {
                    id: status
                    y: 18
                    width: 470
                    height: 253
                    anchors.horizontalCenter: parent.horizontalCenter
                    Image {
                        id: mapOff
                        anchors.fill: parent
                        source: "qrc:/assets/svg_pc/map_unconnected.svg"
                        sourceSize: Qt.size(width, height)
                        fillMode: Image.PreserveAspectFit
                        opacity: page.connected ? 0 : 1
                        Behavior on opacity { NumberAnimation { duration: 300 } }
                    }
                    Image {
                        id: mapOn
                        objectName: "statusPicture"
                        anchors.fill: parent
                        source: "qrc:/assets/svg_pc/map_connected.svg"
                        sourceSize: Qt.size(width, height)
                        fillMode: Image.PreserveAspectFit
                        opacity: page.connected ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 300 } }
                        Accessible.role: Accessible.Graphic
                        Accessible.name: page.connected ? qsTr("已连接") : page.reconnecting ? qsTr("正在重新连接…") : qsTr("未连接")
                    }
                }

                // Which mode carries the traffic: the proxy (programs that honour the system proxy) or
                // the whole machine.
                Rectangle {
                    id: modeBadge
                    objectName: "modeBadge"
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    y: 16
                    width: modeLabel.implicitWidth + 24
                    height: 26
                    radius: 13
                    color: home.systemWide ? Theme.color("primarySoft") : Theme.color("segmentTrack")
                    border.color: home.systemWide ? Theme.color("selectedBorder") : Theme.color("border")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modeLabel.text
                    Label {
                        id: modeLabel
                        objectName: "modeLabel"
                        anchors.centerIn: parent
                        text: home.modeText
                        font.pixelSize: 12
                        color: home.systemWide ? Theme.color("primary") : Theme.color("textSecondary")
                    }
                }

                AbstractButton {
                    id: trigger
                    objectName: "connectControl"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: status.y + status.height - 14
                    width: 180
                    height: 156
                    hoverEnabled: true
                    enabled: !page.busy
                    text: home.controlText
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    onClicked: home.start()

                    contentItem: Item {
                        Item {
                            id: knob
                            width: 112
                            height: 112
                            anchors.horizontalCenter: parent.horizontalCenter
                            Image {
                                objectName: "triggerPicture"
                                anchors.fill: parent
                                visible: !page.busy && !page.reconnecting
                                source: page.connected ? "qrc:/assets/svg_pc/trigger_off.svg" : "qrc:/assets/svg_pc/trigger_on.svg"
                                sourceSize: Qt.size(224, 224)
                                scale: trigger.pressed ? 0.96 : trigger.hovered ? 1.03 : 1
                                Behavior on scale { NumberAnimation { duration: 120 } }
                            }
                            Rectangle {
                                visible: page.busy || page.reconnecting
                                anchors.centerIn: parent
                                width: 96
                                height: 96
                                radius: 48
                                color: Theme.color("card")
                                border.color: Theme.color("primaryLight")
                                border.width: 4
                                BusyIndicator {
                                    objectName: "connectBusy"
                                    anchors.centerIn: parent
                                    width: 56
                                    height: 56
                                    // A reconnect can last while another page covers this one: the
                                    // spinner turns only while it can be seen.
                                    running: (page.busy || page.reconnecting) && visible
                                    // The accent in every style: one draws the indicator in the palette's
                                    // dark colour, the desktop default in its text colour.
                                    palette.dark: Theme.color("primary")
                                    palette.text: Theme.color("primary")
                                }
                            }
                        }
                        Label {
                            objectName: "connectLabel"
                            anchors.top: knob.bottom
                            anchors.topMargin: 10
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: trigger.text
                            font.pixelSize: 18
                            font.bold: true
                            color: page.connected ? Theme.color("primary") : Theme.color("textTitle")
                        }
                    }
                }
            }

            // The connection's elapsed time and current rates; zeros while not connected.
            Row {
                id: stats
                objectName: "connectionStats"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                bottomPadding: 20
                // Three fixed items whose texts follow the controller: a model built from the changing
                // texts would be a new array every second, and the repeater would throw away and create
                // all three items each time.
                StatCard {
                    name: "connectionTime"
                    caption: qsTr("连接时长")
                    value: home.elapsed
                }
                StatCard {
                    name: "uploadRate"
                    caption: qsTr("上传速度")
                    value: home.upRate
                }
                StatCard {
                    name: "downloadRate"
                    caption: qsTr("下载速度")
                    value: home.downRate
                }
            }

            // Fastest-route row: selects the automatic choice.
            AbstractButton {
                id: fastest
                objectName: "fastestRow"
                x: 20
                width: parent.width - 40
                height: 72
                hoverEnabled: true
                readonly property int level: ShellState.fastestSignal
                text: qsTr("自动匹配最快路线")
                Accessible.role: Accessible.Button
                Accessible.name: ShellState.fastestName + " " + text + " " + ShellState.fastestSpeed + " ms"
                onClicked: home.fastestRowPressed()

                background: Rectangle {
                    radius: 12
                    color: ShellState.autoSelected ? Theme.color("primarySoft") : fastest.hovered ? Theme.color("hover") : Theme.color("card")
                    border.color: ShellState.autoSelected ? Theme.color("selectedBorder") : Theme.color("border")
                    border.width: 1
                }
                contentItem: Item {
                    Flag {
                        id: flag
                        objectName: "fastestFlag"
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 26
                        code: ShellState.fastestCode
                        visible: ShellState.fastestCode !== ""
                    }
                    Column {
                        anchors.left: flag.visible ? flag.right : parent.left
                        anchors.leftMargin: flag.visible ? 12 : 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Label {
                            objectName: "fastestName"
                            text: ShellState.fastestName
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
                            objectName: "fastestSpeed"
                            anchors.verticalCenter: parent.verticalCenter
                            text: ShellState.fastestSpeed + " ms"
                            font.pixelSize: 13
                            color: Theme.color("textSecondary")
                        }
                        Image {
                            objectName: "fastestSignal"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            source: "qrc:/assets/svg_phone/signal_" + fastest.level + ".svg"
                            sourceSize: Qt.size(40, 40)
                            Accessible.role: Accessible.Graphic
                            Accessible.name: qsTr("信号强度 %1").arg(fastest.level)
                        }
                        Image {
                            objectName: "fastestCheck"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            source: ShellState.autoSelected ? "qrc:/assets/svg_phone/mode_checked.svg"
                                                            : "qrc:/assets/svg_phone/mode_unchecked.svg"
                            sourceSize: Qt.size(40, 40)
                            Accessible.role: Accessible.Graphic
                            Accessible.name: ShellState.autoSelected ? qsTr("已选择") : qsTr("未选择")
                        }
                    }
                }
            }

            Item { width: 1; height: 16 }

            FilterNodeList {
                objectName: "homeFilter"
                x: 20
                width: parent.width - 40
                onFilterPicked: function (type, group) {
                    page.typeFilter = type
                    page.groupFilter = group
                }
            }
            Item { width: 1; height: 8 }
            RenderNodeList {
                objectName: "homeNodeList"
                x: 20
                width: parent.width - 40
                type: page.typeFilter
                group: page.groupFilter
            }
            Item { width: 1; height: 20 }
        }
    }

    Component.onCompleted: Qt.callLater(function () {
        if (home.popUpAd()) PcModals.open("upgrade", {})
    })
}
