import QtQuick
import QtTest
import Brevane

// The account panel: the IP check page, the rows, and signing out.
Item {
    width: 1400
    height: 900

    OverlayHost { id: overlay }

    AccountTestCase {
        id: tc
        host: overlay
        name: "Panel"

        property var who

        function initTestCase() {
            who = Service.createAccount(Service.uniqueEmail("panel"), "panelpw01")
        }

        function init() {
            reset()
            TestSupport.clearUrls()
            if (!AccountSession.user.digitalId)
                signIn(who.email, who.password)
            routes.clear()
        }

        function test_rowsAndArrow() {
            const configs = Service.requestCount("GET", "/api/sys/config")
            openDialog("account")
            const panel = waitFor("accountModal")
            tryVerify(() => panel.controller.ipUrl.length > 0)
            compare(Service.requestCount("GET", "/api/sys/config"), configs + 1)
            verify(!find("modalBack").visible)
            const labels = ["IP地址", "流量统计", "连接记录", "修改邮箱", "修改密码", "切换账号"]
            const keys = ["_ip_address", "_traffic", "_conn", "_updateEmail", "_updatePwd", "_switchAccount"]
            for (let i = 0; i < keys.length; ++i)
                compare(find("accountRow" + keys[i]).Accessible.name, labels[i])
            click("accountRow_ip_address")
            tryCompare(TestSupport, "openedUrls", [panel.controller.ipUrl])
            verify(find("accountModal"))
            LocaleProvider.setLocale("en")
            tryCompare(find("accountSignOut"), "text", "Sign Out")
            compare(find("modalTitleText").text, "Account")
        }

        // Without an answer the row asks once per press and opens nothing.
        function test_ipRowWithoutAService() {
            TestSupport.setActiveApi("http://127.0.0.1:9")
            openDialog("account")
            const panel = waitFor("accountModal")
            click("accountRow_ip_address")
            click("accountRow_ip_address")
            wait(300)
            compare(TestSupport.openedUrls, [])
            compare(panel.controller.ipUrl, "")
        }

        function test_signOut() {
            openDialog("account")
            waitFor("accountModal")
            click("accountSignOut")
            waitGone("accountModal")
            tryVerify(() => !AccountSession.user.digitalId)
            verify(!TestSupport.hasToken())
            tryVerify(() => routes.count > 0)
            const last = routes.signalArguments[routes.count - 1]
            compare(last[0], "/home")
            compare(last[2], true)
        }
    }
}
