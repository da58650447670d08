import QtQuick
import Brevane

// The desktop shell: header on top, side menu on the left, the routed page in the middle (its own navigator,
// clipped to rounded corners) and the statistics card on the right, all on the shell's grey.
Rectangle {
    id: shell
    objectName: "shellRouterPc"
    color: Theme.color("page")

    // The shell navigator's current location.
    property string location: Router.shellLocation

    function openModal(kind) {
        switch (kind) {
        case "account": return PcModals.accountModal()
        case "setting": return PcModals.settingModal()
        case "aboutUs": return PcModals.aboutUsModal()
        case "vip": return PcModals.vipModal()
        case "recommand": return PcModals.recommandModal()
        default: return PcModals.open(kind, {})
        }
    }

    MenuDark {
        id: menu
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        location: shell.location
    }

    StatisticsCard {
        id: stats
        anchors.top: header.bottom
        anchors.topMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: 40
    }

    Item {
        id: pageArea
        objectName: "shellPageArea"
        anchors.top: header.bottom
        anchors.left: menu.right
        anchors.right: stats.left
        anchors.bottom: parent.bottom
        anchors.margins: 20
        clip: true

        ShellNavigator {
            anchors.fill: parent
        }
        PcRoundedCorners {
            anchors.fill: parent
            z: 100
            color: shell.color
            radius: 10
        }
    }

    // Last, so the sign-up tag that hangs below the header lies over the page.
    PcHeader {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        onModalRequested: kind => shell.openModal(kind)
    }

    Connections {
        target: ShellController
        function onModalRequested(kind) { shell.openModal(kind) }
    }

    Component.onCompleted: Qt.callLater(ShellController.shellStarted)
}
