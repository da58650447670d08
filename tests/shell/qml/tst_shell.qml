import QtQuick
import QtTest
import Brevane

// The desktop shell over fake stores: menu rules, header and menu texts by membership in both languages,
// the help entry's dot and the announcement badge.
Item {
    id: root
    width: 1400
    height: 900

    TestCase {
        id: test
        name: "Shell"
        when: windowShown

        Component {
            id: shellComponent
            ShellRouterPc {
                width: 1400
                height: 900
            }
        }

        property var shell: null

        function init() {
            ShellFake.reset()
            ShellFake.setLanguage("zh")
            Router.go("/home")
            shell = createTemporaryObject(shellComponent, root)
            verify(shell)
            waitForRendering(shell)
        }

        function entry(name) {
            const item = findChild(shell, "menu_" + name)
            verify(item, "menu entry " + name)
            return item
        }

        function test_signedOutDeviceAsksToSignIn() {
            mouseClick(entry("device"))
            tryCompare(ShellFake, "loginRequests", 1)
            compare(ShellFake.routes, [])
            compare(Router.shellLocation, "/home")
            compare(shell.location, "/home")
        }

        function test_signedOutAboutUsOpensTheDialog() {
            mouseClick(entry("aboutUs"))
            tryCompare(ShellFake, "modals", ["aboutUs"])
            compare(ShellFake.loginRequests, 0)
        }

        function test_signedInDeviceNavigates() {
            ShellFake.token = true
            ShellFake.setState({ signedIn: true, vipType: 2 })
            mouseClick(entry("device"))
            tryCompare(ShellFake, "routes", ["/device"])
            compare(ShellFake.loginRequests, 0)
        }

        function test_currentEntryIsHighlighted() {
            shell.location = "/help"
            compare(entry("onlineService2").current, true)
            compare(entry("routeHome").current, false)
            shell.location = "/home"
            compare(entry("routeHome").current, true)
        }

        function test_membershipTexts_data() {
            return [
                { tag: "free zh", vipType: 1, lang: "zh", header: "免费会员", button: "开通VIP会员", line: "您还不是VIP" },
                { tag: "vip zh", vipType: 2, lang: "zh", header: "VIP会员", button: "续费", line: "到期时间 2026-12-31" },
                { tag: "svip zh", vipType: 3, lang: "zh", header: "SVIP会员", button: "续费", line: "到期时间 2026-12-31" },
                { tag: "free en", vipType: 1, lang: "en", header: "Free Membership", button: "Subscription", line: "You are not VIP yet" },
                { tag: "vip en", vipType: 2, lang: "en", header: "VIP", button: "Renew", line: "Expire on 2026-12-31" },
                { tag: "svip en", vipType: 3, lang: "en", header: "SVIP", button: "Renew", line: "Expire on 2026-12-31" },
            ]
        }
        function test_membershipTexts(data) {
            ShellFake.token = true
            ShellFake.setState({ signedIn: true, vipType: data.vipType, digitalId: "80012345", expireDate: "2026-12-31" })
            ShellFake.setLanguage(data.lang)
            const tag = findChild(shell, "membershipTag")
            compare(tag.text, data.header)
            compare(findChild(tag, data.vipType > 1 ? "vipTagLabel" : "membershipLabel").visible, true)
            compare(findChild(shell, "vipButton").text, data.button)
            compare(findChild(shell, "membershipLine").text, data.line)
            compare(findChild(shell, "digitalIdLabel").text, "ID: 80012345")
            compare(findChild(shell, "accountArea").visible, true)
            compare(findChild(shell, "signInButton").visible, false)
        }

        function test_signedOutHeader_data() {
            return [
                { tag: "zh", lang: "zh", signIn: "登录", signUp: "注册", device: "设备" },
                { tag: "en", lang: "en", signIn: "Sign In", signUp: "Sign Up", device: "Device" },
            ]
        }
        function test_signedOutHeader(data) {
            ShellFake.setLanguage(data.lang)
            compare(findChild(shell, "accountArea").visible, false)
            compare(findChild(shell, "signInButton").text, data.signIn)
            compare(findChild(shell, "signUpButton").text, data.signUp)
            compare(findChild(shell, "freeOfferTag").visible, true)
            compare(entry("device").text, data.device)
            mouseClick(findChild(shell, "signUpButton"))
            compare(ShellFake.modals, [])
        }

        function test_helpDotFollowsUnreadTickets() {
            const dot = findChild(entry("onlineService2"), "helpDot")
            compare(dot.visible, false)
            ShellFake.setState({ signedIn: true, ticketNum: 2 })
            compare(dot.visible, true)
            compare(findChild(entry("share"), "helpDot").visible, false)
            ShellFake.setState({ signedIn: true, ticketNum: 0 })
            compare(dot.visible, false)
        }

        // The badge shows while the session store's announcement count differs from the number seen.
        function test_badgeFollowsTheCounts() {
            const badge = findChild(shell, "notifyBadge")
            UserInfoProvider.setNotifyNmber(2)
            compare(badge.visible, false)
            UserInfoProvider.setAnnoSum(3)
            compare(badge.visible, true)
            UserInfoProvider.setNotifyNmber(3)
            compare(badge.visible, false)
            UserInfoProvider.setAnnoSum(5)
            compare(badge.visible, true)
        }

        function test_statisticsCardAccountButton() {
            mouseClick(findChild(shell, "myAccountButton"))
            tryCompare(ShellFake, "loginRequests", 1)
            ShellFake.token = true
            mouseClick(findChild(shell, "myAccountButton"))
            tryCompare(ShellFake, "modals", ["account"])
        }

        // The announcement panel drops from the top to 70 below it, 984 from the left, and a tap outside closes it.
        function test_notificationPopUp() {
            const popup = findChild(shell, "notifyPopup")
            compare(popup.opened, false)
            mouseClick(findChild(shell, "notifyButton"))
            tryCompare(popup, "opened", true)
            compare(popup.x, 984)
            tryCompare(popup, "y", 70)
            compare(popup.width, 338)
            compare(popup.height, 447)
            compare(popup.dim, false)
            mouseClick(shell, 600, 600)
            tryCompare(popup, "visible", false)
            // The tap only closed the panel.
            compare(ShellFake.loginRequests, 0)
            compare(ShellFake.routes, [])
        }

        function test_trayMenuAfterFirstFrame() {
            // The first shell of the run set up the tray, not connected.
            compare(ShellFake.trayMenu, ["仪表盘", "连接", "-", "退出软件"])
        }
    }
}
