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
            const image = grabImage(shell)
            image.save(ShellFake.screenshotFolder("heal") + "/home_reconnecting_" + data.lang + ".png")
        }
    }
}
