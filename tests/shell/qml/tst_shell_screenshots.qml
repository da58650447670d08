import QtQuick
import QtTest
import Brevane

// Pictures of the shell with the home page, signed out and in, disconnected and connected, in both
// languages, written to <build>/screenshots for review.
Item {
    id: root
    width: 1400
    height: 900

    TestCase {
        id: test
        name: "ShellScreenshots"
        when: windowShown

        Component {
            id: shellComponent
            ShellRouterPc {
                width: 1400
                height: 900
            }
        }

        function test_screenshots_data() {
            const rows = []
            for (const lang of ["zh", "en"])
                for (const signedIn of [false, true])
                    for (const connected of [false, true])
                        rows.push({ tag: (signedIn ? "signed_in" : "signed_out") + "_" + (connected ? "connected" : "disconnected") + "_" + lang,
                                    lang: lang, signedIn: signedIn, connected: connected })
            return rows
        }

        function test_screenshots(data) {
            ShellFake.reset()
            ShellFake.token = data.signedIn
            ShellFake.setLanguage(data.lang)
            ShellFake.setState({
                signedIn: data.signedIn,
                vipType: data.signedIn ? 2 : 0,
                digitalId: data.signedIn ? "80012345" : "",
                expireDate: data.signedIn ? "2027-06-30" : "",
                trafficUsageGb: data.signedIn ? "12.6" : "0",
                trafficTotalGb: data.signedIn ? "200" : "0",
                showBadge: true,
                ticketNum: data.signedIn ? 1 : 0,
                trafficList: data.signedIn ? ShellFake.sampleTraffic(false) : ShellFake.emptyTraffic(),
                connected: data.connected,
                connectionDuration: data.connected ? 3725 : 0,
                up: data.connected ? 184320 : 0,
                down: data.connected ? 2936013 : 0,
                autoSelected: true,
                fastestCode: "JP",
                fastestName: data.lang === "zh" ? "日本" : "Japan",
                fastestSpeed: 86,
                // Signed in and connected: the engine carries the whole machine.
                systemWide: data.signedIn && data.connected ? "on" : ""
            })
            Router.go("/home")
            const shell = createTemporaryObject(shellComponent, root)
            waitForRendering(shell)
            // The page's cross-fade and the status picture's fade are over.
            wait(700)
            const image = grabImage(shell)
            image.save(ShellFake.screenshotDir + "/shell_" + data.tag + ".png")
            verify(findChild(shell, "homePC"), "the home page is shown inside the shell")
            // Connected: the elapsed time and the rates are on the page; zeros otherwise.
            compare(findChild(shell, "connectionTime").text, data.connected ? "01:02:05" : "00:00:00")
            compare(findChild(shell, "uploadRate").text, data.connected ? "180.0 KB/s" : "0.0 KB/s")
            compare(findChild(shell, "downloadRate").text, data.connected ? "2.8 MB/s" : "0.0 KB/s")
            // The mode badge: the engine's word while it runs, else the proxy mode (the switch is off).
            const systemWide = data.signedIn && data.connected
            compare(findChild(shell, "modeLabel").text,
                    systemWide ? (data.lang === "zh" ? "系统全局模式" : "System-wide mode")
                               : (data.lang === "zh" ? "代理模式" : "Proxy mode"))
        }
    }
}
