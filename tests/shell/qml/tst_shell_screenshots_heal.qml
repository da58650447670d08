import QtQuick
import QtTest
import Brevane

// (Named to run after tst_shell.qml, which looks at the tray the first shell of the run set up.)
// The shell with the home page while a connection is being recovered, in both languages, written to
// <build>/screenshots/heal for review: the control says so, the knob spins, the picture is not "connected",
// and the control still takes a press (it disconnects).
Item {
    id: root
    width: 1400
    height: 900

    TestCase {
        name: "HealScreenshots"
        when: windowShown

        Component {
            id: shellComponent
            ShellRouterPc {
                width: 1400
                height: 900
            }
        }

        function test_reconnecting_data() {
            return [{ tag: "zh", lang: "zh", text: "正在重新连接…" },
                    { tag: "en", lang: "en", text: "Reconnecting…" }]
        }

        function test_reconnecting(data) {
            ShellFake.reset()
            ShellFake.token = true
            ShellFake.setLanguage(data.lang)
            ShellFake.setState({
                signedIn: true,
                vipType: 2,
                digitalId: "80012345",
                expireDate: "2027-06-30",
                trafficUsageGb: "12.6",
                trafficTotalGb: "200",
                trafficList: ShellFake.sampleTraffic(false),
                connected: false,
                reconnecting: true,
                connectionDuration: 3725,
                autoSelected: true,
                fastestCode: "JP",
                fastestName: data.lang === "zh" ? "日本" : "Japan",
                fastestSpeed: 86
            })
            Router.go("/home")
            const shell = createTemporaryObject(shellComponent, root)
            waitForRendering(shell)
            wait(700)
            const home = findChild(shell, "homePC")
            verify(home, "the home page is shown inside the shell")
            compare(findChild(home, "connectLabel").text, data.text)
            compare(findChild(home, "connectBusy").running, true)
            compare(findChild(home, "statusPicture").opacity, 0)
            compare(findChild(home, "connectControl").enabled, true)
            // Not connected: no elapsed time and no rates.
            compare(findChild(shell, "connectionTime").text, "00:00:00")
            // The spinner is drawn in the theme's accent, as while connecting, not in the text colour.
            const spinner = findChild(home, "connectBusy")
            tryVerify(() => spinnerInk(shell, spinner).accent, 5000,
                      "the reconnecting spinner is drawn in the accent: " + JSON.stringify(spinnerInk(shell, spinner)))
            const image = grabImage(shell)
            image.save(ShellFake.screenshotFolder("heal") + "/home_reconnecting_" + data.lang + ".png")
        }

        // What the window shows inside `item`: the pixels that are not the white card ("ink"), how many of
        // them lean to another hue than the accent's (grey, black), and whether the darkest one is the accent.
        function spinnerInk(shell, item) {
            const image = grabImage(shell)
            const origin = item.mapToItem(shell, 0, 0)
            const accent = Qt.lighter(Theme.color("primary"), 1.0)  // the theme's text as a colour value
            let ink = 0, offHue = 0, darkest = null, darkness = 0
            for (let y = Math.ceil(origin.y); y < origin.y + item.height; ++y) {
                for (let x = Math.ceil(origin.x); x < origin.x + item.width; ++x) {
                    const c = image.pixel(x, y)
                    const d = 1 - Math.min(c.r, c.g, c.b)
                    if (d < 0.1) continue
                    ++ink
                    // Accent over white keeps the accent's lean to blue at every coverage; grey has none.
                    if ((c.b - c.g) < 0.5 * d * (accent.b - accent.g) / (1 - accent.g)) ++offHue
                    if (d > darkness) {
                        darkness = d
                        darkest = c
                    }
                }
            }
            const near = (a, b) => Math.abs(a - b) < 0.08
            if (!(accent.b - accent.g > 0.2))
                fail("the accent is " + accent + ": this check expects a colour that leans to blue")
            return {
                ink: ink,
                offHue: offHue,
                darkest: darkest ? darkest.toString() : "",
                accent: ink >= 20 && offHue === 0 && near(darkest.r, accent.r) && near(darkest.g, accent.g)
                        && near(darkest.b, accent.b)
            }
        }
    }
}
