import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

Item {
    id: root
    width: 1400
    height: 900

    OverlayHost { id: overlay }

    Component {
        id: listComponent
        DFScrollList {
            width: 600
            height: 400
            spacing: 8
            endTextColor: "#6E6887"
            property var requests: []
            property int total: 25
            fetchApi: function (page, pageSize, extra) {
                requests.push(page)
                const first = (page - 1) * pageSize
                const list = []
                for (let i = first; i < Math.min(total, first + pageSize); ++i)
                    list.push({ id: i, title: "Item " + i })
                return Promise.resolve({ code: 200, data: { total: total, list: list } })
            }
            delegate: Rectangle {
                required property var modelData
                width: parent ? parent.width : 0
                height: 60
                color: "#F4F0FF"
                Label { anchors.centerIn: parent; text: parent.modelData.title }
            }
        }
    }

    Component {
        id: collapseComponent
        DFCollapse {
            width: 500
            height: 600
            margin: 10
            articles: [
                { id: 11, title: "如何连接", content: "<p>第一段</p>" },
                { id: 12, title: "如何续费", content: "<b>第二段</b>" },
                { id: 13, title: "如何联系", content: "第三段" }
            ]
        }
    }

    Component {
        id: navComponent
        BackgroundScaffold {
            width: 600
            height: 400
            navBar: DFNavBar { title: "订单" }
            Rectangle { objectName: "pageBody"; anchors.fill: parent; color: "#F4F0FF" }
        }
    }

    Component {
        id: customNavComponent
        DFNavBar {
            width: 600
            title: "分享"
            titleColor: "#7B4DFF"
            leftItems: Label { objectName: "customLeft"; text: "左" }
            rightItems: CopyButton { copyText: "INVITE-42"; iconSource: "qrc:/assets/svg_phone/conn_log_ip.svg" }
        }
    }

    Component {
        id: errorComponent
        ApiErrorRender { width: 1400; height: 900 }
    }

    Component {
        id: contentComponent
        Rectangle { implicitWidth: 300; implicitHeight: 200; color: "white" }
    }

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
        if (item.contentItem && item.contentItem !== item && item.contentItem.parent !== item)
            return findIn(item.contentItem, name)
        return null
    }

    TestCase {
        id: tc
        name: "Components"
        when: windowShown

        function scrollToEnd(list) {
            wait(30)
            list.contentY = Math.max(0, list.contentHeight - list.height)
        }

        function init() {
            LocaleProvider.setLocale("zh")
            DFModal.closeAll()
            tryCompare(overlay, "frames", [])
        }

        function test_toastReplacesTheOneOnScreen() {
            DFToast.showText("第一条", 2)
            const first = overlay.currentToast
            verify(first)
            compare(first.text, "第一条")
            DFToast.showText("第二条", 2)
            const second = overlay.currentToast
            verify(second !== first)
            compare(second.text, "第二条")
            let toasts = 0
            for (let i = 0; i < overlay.toastLayer.children.length; ++i)
                if (overlay.toastLayer.children[i].objectName === "toast" && overlay.toastLayer.children[i].visible)
                    toasts++
            compare(toasts, 1)
            tryCompare(second, "opacity", 1, 1000)
            // Operations reach the toast through the UI port.
            UiHelpers.handleCopy("邀请码")
            tryVerify(() => overlay.currentToast && overlay.currentToast.text === "复制成功")
        }

        // A toast raised while a dialog is open is drawn over the dialog and its barrier: at a point of the
        // toast's plate the window shows the plate's colour laid over what was there before.
        function test_toastDrawnOverAnOpenDialog() {
            DFModal.show(contentComponent, 400)
            const frame = overlay.frames[0]
            tryCompare(frame, "opened", true)
            tryCompare(frame, "opacity", 1)
            wait(50)
            DFToast.showText("账号或密码错误", 2)
            const toast = overlay.currentToast
            tryCompare(toast, "opacity", 1, 1000)
            const at = toast.mapToItem(root, 6, toast.height / 2)
            const inDialog = frame.contentItem.mapFromItem(root, at.x, at.y)
            verify(frame.contentItem.contains(inDialog), "the sampled point lies on the dialog")
            const withToast = grabImage(root)
            toast.visible = false
            wait(50)
            const without = grabImage(root)
            toast.visible = true
            const plate = Qt.color(Theme.color("toast"))
            const channels = [["red", plate.r], ["green", plate.g], ["blue", plate.b]]
            for (let i = 0; i < channels.length; ++i) {
                const name = channels[i][0]
                const below = without[name](at.x, at.y)
                const expected = channels[i][1] * 255 * plate.a + below * (1 - plate.a)
                const drawn = withToast[name](at.x, at.y)
                verify(Math.abs(drawn - expected) <= 8,
                       name + ": drawn " + drawn + ", expected " + Math.round(expected) + " over " + below)
            }
        }

        function test_modalBarrierDoesNotCloseOnTap() {
            DFModal.show(contentComponent, 400)
            compare(overlay.frames.length, 1)
            const frame = overlay.frames[0]
            tryCompare(frame, "opened", true)
            compare(frame.width, 400)
            compare(frame.x, 500)
            mouseClick(root, 20, 20)
            mouseClick(root, 1380, 880)
            verify(frame.visible)
            compare(overlay.frames.length, 1)
            DFModal.close(frame.content)
            tryCompare(overlay, "frames", [])
        }

        function test_collapsePanelsOpenIndependently() {
            const c = createTemporaryObject(collapseComponent, root)
            waitForRendering(c)
            const h11 = findIn(c, "collapseHeader_11")
            const h13 = findIn(c, "collapseHeader_13")
            const b11 = findIn(c, "collapseBody_11")
            const b12 = findIn(c, "collapseBody_12")
            const b13 = findIn(c, "collapseBody_13")
            verify(h11 && h13 && b11 && b12 && b13)
            verify(!b11.visible && !b12.visible && !b13.visible)
            mouseClick(h11)
            mouseClick(h13)
            verify(b11.visible)
            verify(!b12.visible)
            verify(b13.visible)
            mouseClick(h11)
            verify(!b11.visible)
            verify(b13.visible)
        }

        function test_collapseWithoutArticlesDrawsNothing() {
            const c = createTemporaryObject(collapseComponent, root, { articles: [] })
            verify(!c.visible)
            compare(c.implicitHeight, 0)
        }

        function test_pagedListLoadsAsItScrolls() {
            const list = createTemporaryObject(listComponent, root)
            tryCompare(list.pager, "count", 12)
            compare(list.requests, [1])
            scrollToEnd(list)
            tryCompare(list.pager, "count", 24)
            scrollToEnd(list)
            tryCompare(list.pager, "count", 25)
            verify(list.pager.ended)
            scrollToEnd(list)
            wait(50)
            compare(list.requests, [1, 2, 3])
            const end = findIn(list, "scrollListEnd")
            tryVerify(() => end.visible)
            compare(end.text, "没有更多数据了！")
        }

        function test_pagedListEmpty() {
            const list = createTemporaryObject(listComponent, root, { total: 0 })
            tryVerify(() => list.pager.ended)
            compare(list.requests, [1])
            const empty = findIn(list, "scrollListEmptyText")
            verify(empty)
            compare(empty.text, "暂无数据")
            LocaleProvider.setLocale("en-US")
            compare(empty.text, "No data")
        }

        function test_pagedListGridColumns() {
            const grid = createTemporaryObject(listComponent, root, { crossAxisCount: 2 })
            tryCompare(grid.pager, "count", 12)
            verify(findIn(grid, "scrollListGrid").visible)
            compare(findIn(grid, "scrollListGrid").columns, 2)
            const single = createTemporaryObject(listComponent, root, { crossAxisCount: 1, isCustomList: true })
            verify(findIn(single, "scrollListGrid").visible)
            compare(findIn(single, "scrollListGrid").columns, 1)
        }

        function test_pagedListNewParametersReload() {
            const list = createTemporaryObject(listComponent, root, { extraParams: { type: 1 } })
            tryCompare(list.pager, "count", 12)
            scrollToEnd(list)
            tryCompare(list.pager, "count", 24)
            list.extraParams = { type: 1 }
            tryCompare(list.pager, "page", 1)
            compare(list.pager.count, 12)
            compare(list.requests, [1, 2, 1])
        }

        function test_navBarBackArrowLeavesThePage() {
            Router.go("/home")
            Router.push("/order")
            const page = createTemporaryObject(navComponent, root)
            waitForRendering(page)
            const title = findIn(page, "navBarTitle")
            compare(title.text, "订单")
            compare(title.color, Qt.color("#333333"))
            compare(title.font.pixelSize, 18)
            const body = findIn(page, "pageBody")
            compare(body.parent.y, findIn(page, "dfNavBar").height)
            const back = findIn(page, "navBack")
            compare(back.Accessible.name, "返回")
            mouseClick(back)
            compare(Router.location, "/home")
        }

        function test_navBarCustomItemsAndCopyButton() {
            const bar = createTemporaryObject(customNavComponent, root)
            waitForRendering(bar)
            verify(findIn(bar, "customLeft"))
            compare(findIn(bar, "navBack"), null)
            compare(findIn(bar, "navBarTitle").color, Qt.color("#7B4DFF"))
            const copy = findIn(bar, "copyButton")
            compare(copy.Accessible.name, "复制")
            mouseClick(copy)
            tryVerify(() => overlay.currentToast && overlay.currentToast.text === "复制成功")
            LocaleProvider.setLocale("en-US")
            mouseClick(copy)
            tryVerify(() => overlay.currentToast && overlay.currentToast.text === "Copied")
            compare(copy.Accessible.name, "Copy")
        }

        function test_errorScreenTextsAndButtons() {
            Router.go("/api_error_render")
            const screen = createTemporaryObject(errorComponent, root)
            waitForRendering(screen)
            compare(findIn(screen, "apiErrorTitle").text, "APP启动错误")
            compare(findIn(screen, "apiErrorText").text, "请重启APP或者访问官网重新下载")
            compare(findIn(screen, "restartButton").text, "重启APP")
            compare(findIn(screen, "visitWebsiteButton").text, "访问官网")
            compare(findIn(screen, "apiErrorPicture").width, 270)
            compare(findIn(screen, "apiErrorPicture").height, 190)
            LocaleProvider.setLocale("en-US")
            compare(findIn(screen, "apiErrorTitle").text, "App launch failed")
            compare(findIn(screen, "apiErrorText").text, "Please restart the APP or visit our website to re-download.")
            compare(findIn(screen, "restartButton").text, "Restart APP")
            compare(findIn(screen, "visitWebsiteButton").text, "Visit our website")
            waitForRendering(screen)
            mouseClick(findIn(screen, "restartButton"))
            compare(Router.location, "/api_detect")
            compare(Router.stack.length, 1)
        }

        function openSettings() {
            verify(PcModals.settingModal())
            tryCompare(overlay.frames, "length", 1)
            const frame = overlay.frames[0]
            tryCompare(frame, "opened", true)
            compare(frame.width, 542)
            return frame.content
        }

        function test_settingsSwitchesEveryTextAndStoresLang() {
            const dialog = openSettings()
            const title = findIn(dialog, "modalTitleText")
            const regionLabel = findIn(dialog, "regionLabel")
            compare(title.text, "设置")
            compare(regionLabel.text, "选择国家或地区")
            verify(findIn(dialog, "languageCheck_zh").source.toString().endsWith("mode_checked.svg"))
            verify(findIn(dialog, "languageCheck_en-US").source.toString().endsWith("mode_unchecked.svg"))

            TestSupport.removePref("lang")
            mouseClick(findIn(dialog, "languageCard_zh"))  // the current language: nothing happens
            verify(!TestSupport.hasPref("lang"))

            mouseClick(findIn(dialog, "languageCard_en-US"))
            compare(LocaleProvider.locale, "en-US")
            compare(TestSupport.pref("lang"), "en-US")
            compare(title.text, "Setting")
            compare(regionLabel.text, "Country or Region")
            verify(findIn(dialog, "languageCheck_en-US").source.toString().endsWith("mode_checked.svg"))

            // Without the member's right the row only shows the toast.
            mouseClick(findIn(dialog, "regionRow"))
            tryVerify(() => overlay.currentToast && overlay.currentToast.text === "Member type does not support custom country!")

            mouseClick(findIn(dialog, "languageCard_zh"))
            compare(TestSupport.pref("lang"), "zh")
            compare(title.text, "设置")
            compare(regionLabel.text, "选择国家或地区")
            mouseClick(findIn(dialog, "regionRow"))
            tryVerify(() => overlay.currentToast && overlay.currentToast.text === "当前会员类型不支持自定义国家！")
            // The barrier keeps the dialog; its close button ends it.
            mouseClick(findIn(dialog, "modalClose"))
            tryCompare(overlay, "frames", [])
        }

        function test_systemWideSwitchIsStoredAndTranslated() {
            TestSupport.removePref("systemWideMode")
            const dialog = openSettings()
            const toggle = findIn(dialog, "systemWideSwitch")
            const title = findIn(dialog, "systemWideTitle")
            const note = findIn(dialog, "systemWideNote")
            verify(!toggle.checked)  // off unless the user turns it on
            compare(title.text, "系统全局模式")
            compare(note.text, "让游戏、命令行工具等不走系统代理的程序也经过节点，下次连接时生效")
            mouseClick(toggle)
            verify(toggle.checked)
            compare(TestSupport.pref("systemWideMode"), "true")
            LocaleProvider.setLocale("en-US")
            compare(title.text, "System-wide mode")
            compare(note.text, "Also routes games and command-line tools that ignore the system proxy; applies from the next connection.")
            mouseClick(toggle)
            verify(!toggle.checked)
            compare(TestSupport.pref("systemWideMode"), "false")
            LocaleProvider.setLocale("zh")
            mouseClick(findIn(dialog, "modalClose"))
            tryCompare(overlay, "frames", [])
        }

        function openPicker(index) {
            const countries = []
            for (let i = 0; i < 40; ++i)
                countries.push({ isoA2: "C" + i, nameCn: "国家" + i, nameEn: "Country " + i })
            let chosen = null
            PcModals.openCheckCountry(function (c) { chosen = c }, countries, true, "C" + index)
            tryVerify(() => overlay.currentPicker && overlay.currentPicker.opened)
            return { picker: overlay.currentPicker, result: () => chosen }
        }

        function test_regionPickerPlacementAndScroll_data() {
            return [
                { tag: "index 2", index: 2, offset: 0 },
                { tag: "index 10", index: 10, offset: 426 }
            ]
        }

        function test_regionPickerPlacementAndScroll(data) {
            const p = openPicker(data.index)
            compare(p.picker.x, 732)
            compare(p.picker.y, 550)
            compare(p.picker.width, 200)
            compare(p.picker.height, 280)
            const list = findIn(p.picker.contentItem, "countryList")
            tryCompare(list, "contentY", data.offset)
            // A tap outside the list closes the picker without a choice.
            mouseClick(root, 100, 100)
            tryCompare(p.picker, "visible", false)
            compare(p.result(), null)
        }

        // Escape closes the picker without a choice, as a tap outside does.
        function test_regionPickerClosesOnEscape() {
            const p = openPicker(2)
            keyClick(Qt.Key_Escape)
            // Closed, then destroyed.
            tryVerify(() => !p.picker || !p.picker.visible)
            compare(p.result(), null)
        }

        function test_regionPickerRowChooses() {
            const p = openPicker(10)
            const list = findIn(p.picker.contentItem, "countryList")
            tryCompare(list, "contentY", 426)
            const row = findIn(list.contentItem, "country_C10")
            verify(row)
            compare(row.height, 54)
            compare(row.background.color, Qt.color("#F3EFFF"))
            mouseClick(row)
            tryCompare(p.picker, "visible", false)
            compare(p.result().isoA2, "C10")
        }
    }
}
