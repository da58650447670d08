import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Brevane

// Writes the pictures that show what the shared screens look like, in both languages, into
// ${build}/screenshots: the start-up failure screen, the settings dialog, the region picker, a toast and a
// paged list.
Item {
    id: root
    width: 1400
    height: 900

    // A stand-in for the shell behind the dialogs: the grey page with a white card.
    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: "#EEEEEE"
        visible: false
        Rectangle {
            x: 20; y: 20; width: parent.width - 40; height: 60; radius: 10; color: "white"
        }
        Rectangle {
            x: 20; y: 100; width: 314; height: parent.height - 120; radius: 10; color: "white"
        }
        Rectangle {
            x: 354; y: 100; width: parent.width - 374; height: parent.height - 120; radius: 10; color: "white"
        }
    }

    OverlayHost { id: overlay }

    Component {
        id: errorComponent
        ApiErrorRender { anchors.fill: parent }
    }

    Component {
        id: listPage
        Rectangle {
            anchors.fill: parent
            color: "#EEEEEE"
            property alias list: list
            Rectangle {
                anchors.fill: parent
                anchors.margins: 20
                radius: 10
                gradient: Gradient {
                    GradientStop { position: 0; color: "#8A5CFF" }
                    GradientStop { position: 1; color: "#5B2FE0" }
                }
                Label {
                    x: 40; y: 28
                    text: LocaleProvider.languageZh ? "订单历史" : "Order"
                    color: "white"
                    font.pixelSize: 26
                    font.bold: true
                }
                DFScrollList {
                    id: list
                    objectName: "screenshotList"
                    anchors.fill: parent
                    anchors.topMargin: 84
                    padding: 40
                    topPadding: 0
                    crossAxisCount: 2
                    spacing: 16
                    fetchApi: function (page, pageSize) {
                        const total = 25
                        const items = []
                        for (let i = (page - 1) * pageSize; i < Math.min(total, page * pageSize); ++i)
                            items.push({ no: "BV2026" + (120400 + i * 7), amount: (i % 3 === 0 ? 128 : 38) + ".00", day: "2026-12-" + (10 + i % 18), cycle: ["week", "month", "quarter", "year"][i % 4] })
                        return { code: 200, data: { total: total, list: items } }
                    }
                    delegate: Rectangle {
                        required property var modelData
                        width: list.cellWidth
                        height: 92
                        radius: 14
                        color: "white"
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 22
                            anchors.rightMargin: 22
                            ColumnLayout {
                                spacing: 6
                                Label { text: UiHelpers.showTextCycle(modelData.cycle) + " · " + modelData.no; font.pixelSize: 16; font.bold: true; color: "#1F1A33" }
                                Label { text: modelData.day; font.pixelSize: 13; color: "#6E6887" }
                            }
                            Item { Layout.fillWidth: true }
                            Label { text: "¥ " + modelData.amount; font.pixelSize: 20; font.bold: true; color: "#7B4DFF" }
                        }
                    }
                }
            }
        }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function initTestCase() {
            console.log("renderer", GraphicsInfo.api)
        }

        function shoot(name) {
            wait(450)
            verify(TestSupport.grabWindow(root, name + "_" + (LocaleProvider.languageZh ? "zh" : "en")))
        }

        function test_shots_data() {
            return [{ tag: "zh", lang: "zh" }, { tag: "en", lang: "en-US" }]
        }

        function test_shots(data) {
            LocaleProvider.setLocale(data.lang)
            TestSupport.setRegion("JP", true)

            // The start-up failure screen, and a toast over it.
            const error = createTemporaryObject(errorComponent, root)
            shoot("error_screen")
            UiHelpers.handleCopy("BV2026120400")
            shoot("toast")
            overlay.currentToast.destroy()
            error.destroy()

            // The settings dialog over the shell, then the region picker over the dialog.
            backdrop.visible = true
            verify(PcModals.settingModal())
            tryCompare(overlay.frames, "length", 1)
            tryCompare(overlay.frames[0], "opened", true)
            shoot("settings")
            const row = findRow(overlay.frames[0].content)
            mouseClick(row)
            tryVerify(() => overlay.currentPicker && overlay.currentPicker.opened)
            shoot("region_picker")
            overlay.currentPicker.close()
            DFModal.closeAll()
            tryCompare(overlay, "frames", [])
            backdrop.visible = false

            // A paged list scrolled to its end.
            const page = createTemporaryObject(listPage, root)
            const list = page.list
            tryCompare(list.pager, "count", 12)
            for (let i = 0; i < 4 && !list.pager.ended; ++i) {
                wait(50)
                list.contentY = Math.max(0, list.contentHeight - list.height)
                tryVerify(() => !list.pager.loading)
            }
            verify(list.pager.ended)
            wait(50)
            list.contentY = Math.max(0, list.contentHeight - list.height)
            shoot("paged_list")
            page.destroy()
        }

        function findRow(item) {
            if (!item)
                return null
            if (item.objectName === "regionRow")
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findRow(item.children[i])
                if (found)
                    return found
            }
            return null
        }
    }
}
