import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The share page against the local service: totals, the reward claim and its guard, copying, the rules.
Item {
    id: root
    width: 1400
    height: 900

    OverlayHost { id: overlay }

    Item {
        id: stage
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: Theme.color("page") }
    }

    Component {
        id: pageComponent
        SharePC { x: 260; y: 80; width: 1100; height: 790 }
    }

    ShareTestCase {
        id: tc
        name: "Share"
        host: overlay
        stage: stage

        property var page: null

        // Each case starts on a fresh account, so rewards and invitations start at zero.
        function init() {
            who = null
            reset("share")
        }
        function cleanup() {
            if (page)
                page.rules.close()
            page = null
            wait(50)
            TestSupport.setActiveApi(Service.base)
        }

        function openPage() {
            page = createTemporaryObject(pageComponent, stage)
            verify(page)
            return page
        }
        function test_claimTwiceSendsOnceAndRefreshes() {
            admin(["add-invite", who.digitalId, "24"])
            const totals = Service.requestCount("GET", "/api/user_share/total")
            const p = openPage()
            tryVerify(() => Service.requestCount("GET", "/api/user_share/total") === totals + 1)
            tryVerify(() => find("shareUserCount").text === "1", 5000, "invitation shown")
            compare(find("shareRewardTime").text, "0")

            const claims = Service.requestCount("POST", "/api/user_share/receive")
            const button = find("shareReceiveButton")
            mouseClick(button)
            mouseClick(button)
            verify(p.controller.claiming)
            waitToast("领取成功")
            compare(Service.requestCount("POST", "/api/user_share/receive"), claims + 1)
            // The totals cards are drawn anew with each change, so look the label up each time.
            tryVerify(() => find("shareRewardTime").text === "24", 5000, "new reward hours shown")
            compare(Service.requestCount("GET", "/api/user_share/total"), totals + 2)
            compare(toasts.count, 1)
        }

        function test_refusedClaimKeepsTotals() {
            const p = openPage()
            tryVerify(() => p.controller.rule.length > 0)
            tryCompare(find("shareUserCount"), "text", String(p.controller.userCount))
            const shown = find("shareRewardTime").text
            const totals = Service.requestCount("GET", "/api/user_share/total")
            click("shareReceiveButton")
            waitToast("暂无可领取的奖励")
            wait(200)
            compare(Service.requestCount("GET", "/api/user_share/total"), totals)
            compare(find("shareRewardTime").text, shown)
            verify(!p.controller.claiming)
        }

        // The page is left before the service answers: the answer is dropped and nothing is shown.
        function test_answerAfterLeavingIsDropped() {
            admin(["add-invite", who.digitalId, "2"])
            const p = openPage()
            const claims = Service.requestCount("POST", "/api/user_share/receive")
            click("shareReceiveButton")
            // destroy() only posts the deletion: let it happen now, before the answer can come back, or a
            // slice of the next wait may take the answer first.
            p.destroy()
            page = null
            wait(0)
            tryVerify(() => Service.requestCount("POST", "/api/user_share/receive") === claims + 1)
            wait(300)
            compare(toasts.count, 0)
        }

        function test_missingRewardTimeShowsZero() {
            TestSupport.setActiveApi(TestSupport.standIn('{"code":200,"msg":"","data":{"user_count":5}}'))
            const p = openPage()
            tryCompare(p.controller, "userCount", 5)
            compare(find("shareUserCount").text, "5")
            compare(find("shareRewardTime").text, "0")
        }

        function test_copyCodeAndLink() {
            openPage()
            tryCompare(find("shareInviteCode"), "text", who.digitalId)
            click("shareCopyCode")
            waitToast("复制成功")
            compare(TestSupport.clipboard(), who.digitalId)
            click("shareLinkButton")
            waitToast("分享链接已复制")
            verify(TestSupport.clipboard().endsWith("/?invite=" + who.digitalId), TestSupport.clipboard())
        }

        function test_failedLinkCopiesNothing() {
            openPage()
            TestSupport.setClipboard("before")
            TestSupport.setActiveApi("http://127.0.0.1:1")
            click("shareLinkButton")
            wait(500)
            compare(TestSupport.clipboard(), "before")
            compare(toasts.count, 0)
        }

        function test_emptyUserGivesEmptyCode() {
            UserInfoProvider.signOut()
            openPage()
            compare(find("shareInviteCode").text, "")
            TestSupport.setClipboard("before")
            click("shareCopyCode")
            waitToast("复制成功")
            compare(TestSupport.clipboard(), "")
        }

        function test_rulesPopup() {
            const p = openPage()
            tryVerify(() => p.controller.rule.length > 0)
            click("shareRulesButton")
            const rules = p.rules
            tryCompare(rules, "opened", true)
            waitFor("shareRulesCard")
            compare(find("shareRulesText").text, p.controller.rule)
            // A press outside the card does not close it.
            mouseClick(root, 40, 40)
            wait(100)
            verify(rules.opened)
            screenshot("share_rules_zh")
            click("shareRulesConfirm")
            tryCompare(rules, "visible", false)
            click("shareRulesButton")
            tryCompare(rules, "opened", true)
            click("shareRulesClose")
            tryCompare(rules, "visible", false)
        }

        function test_screenshots() {
            admin(["add-invite", who.digitalId, "12"])
            const p = openPage()
            tryVerify(() => p.controller.userCount > 0 && p.controller.rule.length > 0)
            screenshot("share_zh")
            LocaleProvider.setLocale("en")
            tryCompare(find("shareReceiveButton"), "text", "Receive a reward")
            screenshot("share_en")
            // The rules are the service's text in the language of the request: the switch asked for them again.
            tryVerify(() => /[A-Za-z]{4}/.test(p.controller.rule), 5000, "the rules in English")
            click("shareRulesButton")
            tryCompare(p.rules, "opened", true)
            screenshot("share_rules_en")
        }
    }
}
