import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// Writes what the node screens look like, in both languages, into ${build}/screenshots: the "/mode" page
// with the catalogue, the global-mode notice, the upgrade prompt and the change-node confirmation.
Item {
    id: root
    width: 1400
    height: 900

    // A stand-in for the shell around the page: grey window, header bar and side menu cards.
    Rectangle {
        anchors.fill: parent
        color: "#EEEEEE"
        Rectangle { x: 20; y: 20; width: parent.width - 40; height: 60; radius: 10; color: "white" }
        Rectangle { x: 20; y: 100; width: 314; height: parent.height - 120; radius: 10; color: "white" }
    }

    Component {
        id: modeComponent
        Mode { x: 354; y: 100; width: root.width - 374; height: root.height - 120 }
    }

    OverlayHost { id: overlay }

    SignalSpy { id: seeded; target: NodesTest; signalName: "done" }

    TestCase {
        name: "NodeScreenshots"
        when: windowShown

        function findIn(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findIn(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        function click(container, name) {
            // Positioners place new rows when the scene is next polished.
            wait(30)
            const item = findIn(container, name)
            verify(item, name)
            mouseClick(item)
        }

        function shoot(name) {
            wait(450)
            verify(NodesTest.grabWindow(root, name + "_" + (LocaleProvider.languageZh ? "zh" : "en")))
        }

        function closeDialogs() {
            DFModal.closeAll()
            tryCompare(overlay, "frames", [])
        }

        function test_shots_data() {
            return [{ tag: "zh", lang: "zh" }, { tag: "en", lang: "en-US" }]
        }

        function test_shots(data) {
            LocaleProvider.setLocale(data.lang)
            seeded.clear()
            NodesTest.reset(true)
            seeded.wait(5000)
            NodesTest.signIn(1)
            tryCompare(UserInfoProvider, "isLogin", true)
            NodesTest.selectStored(201, "US")
            tryVerify(() => NodeProvider.checkNode.id === 201)

            const page = createTemporaryObject(modeComponent, root)
            wait(300)
            tryVerify(() => !NodeProvider.measuring)
            NodesTest.seedSpeeds()
            const list = findIn(page, "modeNodeList")
            tryVerify(() => list.controller.countries.length > 0)
            click(list, "countryHeader_JP")
            click(list, "nodeFavourite_101")
            shoot("mode_catalogue")

            click(page, "modeGlobal")
            tryVerify(() => overlay.frames.length === 1)
            click(overlay.frames[0].content, "dontAskAgain")
            shoot("mode_notice")
            closeDialogs()

            click(list, "nodeRow_102")
            tryVerify(() => overlay.frames.length === 1)
            shoot("mode_upgrade")
            closeDialogs()

            NodesTest.setConnected(true)
            tryCompare(NodeProvider, "isOn", true)
            click(list, "nodeRow_101")
            tryVerify(() => overlay.frames.length === 1)
            shoot("mode_change_node")
            closeDialogs()
            NodesTest.setConnected(false)
            tryCompare(NodeProvider, "isOn", false)
        }
    }
}
