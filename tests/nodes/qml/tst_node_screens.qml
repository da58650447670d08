import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The node screens over a loopback service that serves the seeded catalogue (tests/nodes/catalogue.json):
// the filter bar and node list, the routing-mode switch with its notice, the change-node confirmation and
// the upgrade prompt.
Item {
    id: root
    width: 1400
    height: 900

    OverlayHost { id: overlay }

    // The filter bar and the list wired as the home page wires them.
    Component {
        id: pairComponent
        Column {
            property alias filter: filterBar
            property alias list: nodeList
            width: 900
            spacing: 12
            FilterNodeList {
                id: filterBar
                width: parent.width
                onFilterPicked: function (type, group) {
                    nodeList.type = type
                    nodeList.group = group
                }
            }
            RenderNodeList {
                id: nodeList
                width: parent.width
            }
        }
    }

    Component {
        id: headerComponent
        ModeHeader {}
    }

    Component {
        id: modeComponent
        Mode { width: 1000; height: 860 }
    }

    SignalSpy { id: seeded; target: NodesTest; signalName: "done" }
    SignalSpy { id: toasts; target: UiPort; signalName: "toastRequested" }
    SignalSpy { id: logins; target: UiPort; signalName: "loginRequested" }

    TestCase {
        id: tc
        name: "NodeScreens"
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

        function findAll(item, name, out) {
            out = out || []
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i)
                findAll(kids[i], name, out)
            return out
        }

        function init() {
            DFModal.closeAll()
            tryCompare(overlay, "frames", [])
            LocaleProvider.setLocale("zh")
            seeded.clear()
            NodesTest.reset(true)
            seeded.wait(5000)
            toasts.clear()
            logins.clear()
        }

        function makePair() {
            const pair = createTemporaryObject(pairComponent, root)
            tryVerify(() => pair.filter.controller.groups.length === 4)
            return pair
        }

        function shownIds(list) {
            const ids = []
            const countries = list.controller.countries
            for (let i = 0; i < countries.length; ++i)
                for (let j = 0; j < countries[i].nodes.length; ++j)
                    ids.push(countries[i].code + ":" + countries[i].nodes[j].id)
            return ids.join(" ")
        }

        function press(container, name) {
            // Positioners place new rows when the scene is next polished.
            wait(30)
            const item = findIn(container, name)
            verify(item, name)
            mouseClick(item)
            return item
        }

        function openedDialog(name) {
            tryVerify(() => overlay.frames.length === 1)
            const content = overlay.frames[0].content
            tryVerify(() => overlay.frames[0].opened)
            compare(content.objectName, name)
            return content
        }

        function test_tabs_data() {
            return [
                { tag: "all nodes", tabs: [], shown: "JP:101 JP:102 HK:103 US:201 US:202 DE:203 JP:301" },
                { tag: "favourites, none yet", tabs: ["typeTab_10"], shown: "" },
                { tag: "free", tabs: ["typeTab_1"], shown: "JP:101 US:201" },
                { tag: "VIP", tabs: ["typeTab_2"], shown: "JP:102 US:202 JP:301" },
                { tag: "SVIP", tabs: ["typeTab_3"], shown: "HK:103 DE:203" },
                { tag: "group", tabs: ["groupTab_3"], shown: "JP:301" },
                { tag: "group and type", tabs: ["groupTab_2", "typeTab_1"], shown: "US:201" },
                { tag: "back to all groups", tabs: ["groupTab_2", "groupTab_0"], shown: "JP:101 JP:102 HK:103 US:201 US:202 DE:203 JP:301" }
            ]
        }

        function test_tabs(data) {
            const pair = makePair()
            for (const tab of data.tabs) {
                const button = press(pair.filter, tab)
                verify(button.current)
            }
            compare(shownIds(pair.list), data.shown)
            // Sections on screen follow the data: one header per shown country.
            const headers = pair.list.controller.countries.map(c => findAll(pair.list, "countryHeader_" + c.code).length)
            verify(headers.every(n => n >= 1))
            compare(findIn(pair.list, "nodeListEmpty").visible, data.shown === "")
        }

        function test_group_tabs_texts() {
            const pair = makePair()
            compare(findIn(pair.filter, "groupTab_0").text, "全部")
            compare(findIn(pair.filter, "groupTab_3").text, "游戏专线")
            compare(findIn(pair.filter, "typeTab_10").text, "收藏")
            LocaleProvider.setLocale("en-US")
            compare(findIn(pair.filter, "groupTab_0").text, "All")
            compare(findIn(pair.filter, "typeTab_10").text, "Favorites")
            compare(findIn(pair.filter, "typeTab_0").text, "All nodes")
        }

        function test_failed_group_request_leaves_all() {
            seeded.clear()
            NodesTest.reset(false)
            seeded.wait(5000)
            const pair = createTemporaryObject(pairComponent, root)
            tryCompare(pair.filter.controller, "loading", false)
            compare(pair.filter.controller.groups.length, 1)
            verify(findIn(pair.filter, "groupTab_0"))
            verify(!findIn(pair.filter, "groupTab_1"))
        }

        function test_favourites_tab_keeps_removed_row() {
            const pair = makePair()
            press(pair.list, "countryHeader_JP")
            const heart = press(pair.list, "nodeFavourite_101")
            tryVerify(() => String(heart.iconSource).endsWith("mode_like_on.svg"))
            verify(NodesTest.hasPref("collectNode"))

            press(pair.filter, "typeTab_10")
            compare(shownIds(pair.list), "JP:101")
            const kept = press(pair.list, "nodeFavourite_101")
            tryVerify(() => String(kept.iconSource).endsWith("mode_like_off.svg"))
            compare(NodeProvider.collectNodeList.length, 0)
            compare(shownIds(pair.list), "JP:101")
            verify(findIn(pair.list, "nodeRow_101"))

            press(pair.filter, "typeTab_0")
            press(pair.filter, "typeTab_10")
            compare(shownIds(pair.list), "")
            verify(!findIn(pair.list, "nodeRow_101"))
            compare(findIn(pair.list, "nodeListEmpty").text, "还没有收藏的节点")
        }

        function test_tags_and_badge_data() {
            return [{ tag: "zh", lang: "zh", badge: "免费" }, { tag: "en", lang: "en-US", badge: "Free" }]
        }

        function test_tags_and_badge(data) {
            LocaleProvider.setLocale(data.lang)
            const pair = makePair()
            press(pair.list, "countryHeader_JP")
            const row = findIn(pair.list, "nodeRow_101")
            const tags = findAll(row, "nodeTag").filter(t => t.visible).map(t => t.text)
            compare(tags, ["流媒体", "低延迟"])
            compare(findAll(findIn(pair.list, "nodeRow_102"), "nodeTag").length, 0)
            compare(findIn(row, "nodeBadge_101").text, data.badge)
            compare(findIn(pair.list, "nodeBadge_102").text, "VIP")
            // A language change rewords the rows on screen; the open section stays open.
            LocaleProvider.setLocale(data.lang === "zh" ? "en-US" : "zh")
            wait(30)
            compare(findIn(pair.list, "nodeBadge_101").text, data.lang === "zh" ? "Free" : "免费")
        }

        function test_selected_country_opens_and_collapsed_stays() {
            NodesTest.selectStored(202, "US")
            tryVerify(() => NodeProvider.checkNode.id === 202)
            const pair = makePair()
            verify(pair.list.controller.isExpanded("US"))
            verify(findIn(pair.list, "nodeRow_202"))
            verify(String(findIn(pair.list, "countryArrow_US").source).endsWith("mode_arrow_down.svg"))
            verify(String(findIn(pair.list, "countryArrow_JP").source).endsWith("mode_arrow_right.svg"))
            verify(findIn(pair.list, "countryDivider_JP").visible)
            verify(findIn(pair.list, "nodeCheck_202").source.toString().endsWith("mode_checked.svg"))

            // The user opens and closes Japan, then changes the filter: Japan stays closed, the United
            // States (holding the selected node) stay open.
            press(pair.list, "countryHeader_JP")
            verify(findIn(pair.list, "nodeRow_101"))
            press(pair.list, "countryHeader_JP")
            verify(!findIn(pair.list, "countryNodes_JP").visible)
            press(pair.filter, "typeTab_2")
            verify(!pair.list.controller.isExpanded("JP"))
            verify(!findIn(pair.list, "countryNodes_JP").visible)
            verify(findIn(pair.list, "countryNodes_US").visible)
            verify(findIn(pair.list, "nodeRow_202"))
        }

        function test_speed_text_data() {
            return [{ tag: "zh", lang: "zh", timeout: "超时" }, { tag: "en", lang: "en-US", timeout: "Time out" }]
        }

        function test_speed_text(data) {
            LocaleProvider.setLocale(data.lang)
            const pair = makePair()
            press(pair.list, "countryHeader_JP")
            press(pair.list, "countryHeader_US")
            // Before the measurement: no text anywhere.
            verify(!findIn(pair.list, "nodeSpeed_101").visible)
            NodesTest.seedSpeeds()
            const fast = findIn(pair.list, "nodeSpeed_101")
            tryCompare(fast, "text", "45 ms")
            verify(fast.visible)
            compare(String(fast.color), "#21b573")
            const dead = findIn(pair.list, "nodeSpeed_102")
            compare(dead.text, data.timeout)
            verify(dead.visible)
            compare(String(dead.color), "#f5455c")
            verify(!findIn(pair.list, "nodeSpeed_202").visible)
            // The country's signal follows its fastest valid node: 45 ms is four bars, 180 ms three.
            verify(String(findIn(pair.list, "countrySignal_JP").source).endsWith("signal_4.svg"))
            verify(String(findIn(pair.list, "countrySignal_US").source).endsWith("signal_3.svg"))
            verify(String(findIn(pair.list, "countrySignal_DE").source).endsWith("signal_0.svg"))
        }

        function test_pressing_a_row_signed_out_asks_to_sign_in() {
            const pair = makePair()
            press(pair.list, "countryHeader_JP")
            press(pair.list, "nodeRow_101")
            tryCompare(logins, "count", 1)
            compare(NodeProvider.checkNode.id, 0)
        }

        function test_select_while_connected_asks_first() {
            NodesTest.signIn(3)
            tryCompare(UserInfoProvider, "isLogin", true)
            NodesTest.selectStored(101, "JP")
            tryVerify(() => NodeProvider.checkNode.id === 101)
            NodesTest.setConnected(true)
            tryCompare(NodeProvider, "isOn", true)
            const pair = makePair()

            press(pair.list, "nodeRow_102")
            let tip = openedDialog("changeNodeTip")
            compare(findIn(tip, "dialogTitle").text, "温馨提示")
            compare(findIn(tip, "changeNodeText").text, "是否断开当前节点，选择其它节点？")
            press(tip, "dialogCancel")
            tryCompare(overlay, "frames", [])
            compare(NodeProvider.checkNode.id, 101)
            verify(NodeProvider.isOn)

            // The close mark is a cancel too.
            press(pair.list, "nodeRow_102")
            tip = openedDialog("changeNodeTip")
            press(tip, "dialogClose")
            tryCompare(overlay, "frames", [])
            compare(NodeProvider.checkNode.id, 101)
            verify(NodeProvider.isOn)

            press(pair.list, "nodeRow_102")
            tip = openedDialog("changeNodeTip")
            compare(findIn(tip, "dialogConfirm").text, "确认切换")
            press(tip, "dialogConfirm")
            tryVerify(() => NodeProvider.checkNode.id === 102)
            tryCompare(NodeProvider, "isOn", false)
        }

        function test_select_while_disconnected_selects_at_once() {
            NodesTest.signIn(1)
            tryCompare(UserInfoProvider, "isLogin", true)
            const pair = makePair()
            press(pair.list, "countryHeader_US")
            press(pair.list, "nodeRow_201")
            tryVerify(() => NodeProvider.checkNode.id === 201)
            compare(NodeProvider.checkNode.country_code, "US")
            compare(overlay.frames.length, 0)
            verify(String(findIn(pair.list, "nodeCheck_201").source).endsWith("mode_checked.svg"))
        }

        function test_upgrade_prompt_jumps_after_three_seconds() {
            NodesTest.signIn(1)
            tryCompare(UserInfoProvider, "isLogin", true)
            const pair = makePair()
            press(pair.list, "countryHeader_JP")
            press(pair.list, "nodeRow_102")
            const prompt = openedDialog("upgradeDialog")
            const opened = Date.now()
            compare(findIn(prompt, "upgradeMessage").text, "您当前所在会员组无法使用VIP节点，请升级会员等级。")
            compare(findIn(prompt, "upgradeCountdown").text, "2秒后自动跳转")
            compare(findIn(prompt, "dialogConfirm").text, "去升级")
            const vip = Qt.createQmlObject('import QtTest; SignalSpy { signalName: "vipOpened" }', prompt)
            vip.target = prompt.controller
            tryCompare(findIn(prompt, "upgradeCountdown"), "text", "1秒后自动跳转", 1500)
            tryCompare(findIn(prompt, "upgradeCountdown"), "text", "0秒后自动跳转", 1500)
            compare(vip.count, 0)
            tryCompare(vip, "count", 1, 1500)
            verify(Date.now() - opened >= 2500)
            tryVerify(() => overlay.frames.every(f => !f.content || f.content.objectName !== "upgradeDialog"))
            compare(NodeProvider.checkNode.id, 0)
        }

        function test_upgrade_prompt_svip_text_and_cancel() {
            NodesTest.signIn(2)
            tryCompare(UserInfoProvider, "isLogin", true)
            LocaleProvider.setLocale("en-US")
            const pair = makePair()
            press(pair.list, "countryHeader_HK")
            press(pair.list, "nodeRow_103")
            const prompt = openedDialog("upgradeDialog")
            compare(findIn(prompt, "upgradeMessage").text, "The current node requires SVIP to select and use")
            compare(findIn(prompt, "upgradeCountdown").text, "Automatically jump after 2 seconds.")
            const vip = Qt.createQmlObject('import QtTest; SignalSpy { signalName: "vipOpened" }', root)
            vip.target = prompt.controller
            press(prompt, "dialogCancel")
            tryCompare(overlay, "frames", [])
            wait(3300)
            compare(vip.count, 0)
            vip.destroy()
        }

        function test_rule_mode_refused_without_region() {
            NodesTest.setRegion("")
            const header = createTemporaryObject(headerComponent, root)
            compare(header.mode, 2)
            verify(NodeProvider.globalAgent)
            press(header, "modeRule")
            tryCompare(toasts, "count", 1)
            compare(toasts.signalArguments[0][0], "自动获取属地失败,暂不支持智能模式,请重启程序！")
            tryVerify(() => overlay.currentToast && overlay.currentToast.text === "自动获取属地失败,暂不支持智能模式,请重启程序！")
            compare(header.mode, 2)
            verify(NodeProvider.globalAgent)
            compare(overlay.frames.length, 0)
        }

        function test_notice_shown_once_after_ticking() {
            const header = createTemporaryObject(headerComponent, root)
            compare(header.mode, 1)

            // Cancelling changes nothing.
            press(header, "modeGlobal")
            let notice = openedDialog("globalModeNotice")
            compare(findIn(notice, "dialogTitle").text, "全局模式须知")
            press(notice, "dialogCancel")
            tryCompare(overlay, "frames", [])
            compare(header.mode, 1)
            verify(!NodeProvider.globalAgent)

            // Confirming without the tick: the notice comes back next time.
            press(header, "modeGlobal")
            notice = openedDialog("globalModeNotice")
            press(notice, "dialogConfirm")
            tryCompare(overlay, "frames", [])
            compare(header.mode, 2)
            verify(NodesTest.prefBool("globalAgent"))
            verify(!NodeProvider.globalAgentTip)
            press(header, "modeRule")
            compare(header.mode, 1)

            press(header, "modeGlobal")
            notice = openedDialog("globalModeNotice")
            const tick = press(notice, "dontAskAgain")
            verify(tick.checked)
            verify(String(findIn(notice, "dontAskAgainMark").source).endsWith("mode_checked.svg"))
            press(notice, "dialogConfirm")
            tryCompare(overlay, "frames", [])
            verify(NodesTest.prefBool("globalAgentTip"))

            press(header, "modeRule")
            compare(header.mode, 1)
            press(header, "modeGlobal")
            compare(header.mode, 2)
            wait(200)
            compare(overlay.frames.length, 0)
        }

        function test_confirming_notice_while_connected_disconnects() {
            NodesTest.signIn(2)
            tryCompare(UserInfoProvider, "isLogin", true)
            NodesTest.setConnected(true)
            tryCompare(NodeProvider, "isOn", true)
            const header = createTemporaryObject(headerComponent, root)
            press(header, "modeGlobal")
            const notice = openedDialog("globalModeNotice")
            press(notice, "dialogConfirm")
            tryCompare(NodeProvider, "isOn", false)
            compare(header.mode, 2)

            // Switching back and forth without the notice leaves a new connection up.
            NodeProvider.setGlobalAgentTip()
            NodesTest.setConnected(true)
            tryCompare(NodeProvider, "isOn", true)
            press(header, "modeRule")
            press(header, "modeGlobal")
            compare(header.mode, 2)
            wait(100)
            verify(NodeProvider.isOn)
        }

        function test_mode_page_reloads_and_fastest_row() {
            NodesTest.signIn(3)
            tryCompare(UserInfoProvider, "isLogin", true)
            NodesTest.selectStored(203, "DE")
            tryVerify(() => NodeProvider.checkNode.id === 203)
            const before = NodesTest.requestsFor("/api/server/node/tree")
            const page = createTemporaryObject(modeComponent, root)
            tryVerify(() => NodesTest.requestsFor("/api/server/node/tree") === before + 1)
            // Let the measurement the reload starts finish before the speeds are seeded.
            wait(300)
            tryVerify(() => !NodeProvider.measuring)
            compare(findIn(page, "navBarTitle").text, "模式和位置")
            NodesTest.seedSpeeds()
            tryCompare(findIn(page, "modeFastestName"), "text", "日本")
            compare(findIn(page, "modeFastestSpeed").text, "45 ms")
            verify(String(findIn(page, "modeFastestCheck").source).endsWith("mode_unchecked.svg"))
            const list = findIn(page, "modeNodeList")
            verify(list.controller.isExpanded("DE"))

            NodesTest.setConnected(true)
            tryCompare(NodeProvider, "isOn", true)
            press(page, "modeFastestRow")
            const tip = openedDialog("changeNodeTip")
            press(tip, "dialogConfirm")
            tryVerify(() => NodeProvider.checkNode.id === 0)
            tryCompare(NodeProvider, "isOn", false)
            tryVerify(() => String(findIn(page, "modeFastestCheck").source).endsWith("mode_checked.svg"))
        }
    }
}
