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
                autoSelected: true,
                fastestCode: "JP",
                fastestName: data.lang === "zh" ? "日本" : "Japan",
                fastestSpeed: 86
            })
            Router.go("/home")
            const shell = createTemporaryObject(shellComponent, root)
            waitForRendering(shell)
            // The page's cross-fade and the status picture's fade are over.
            wait(700)
            const image = grabImage(shell)
            image.save(ShellFake.screenshotDir + "/shell_" + data.tag + ".png")
            verify(findChild(shell, "homePC"), "the home page is shown inside the shell")
        }
    }
}
