import QtQuick
import QtTest
import Brevane

// The home page over fake stores: the busy rule of the connect control, signed-out presses, the
// fastest-route row and the status texts in both languages.
Item {
    id: root
    width: 623
    height: 780

    TestCase {
        id: test
        name: "Home"
        when: windowShown

        Component {
            id: homeComponent
            HomePC {
                width: 623
                height: 780
            }
        }

        property var home: null

        function init() {
            ShellFake.reset()
            ShellFake.setLanguage("zh")
            home = createTemporaryObject(homeComponent, root)
            waitForRendering(home)
        }

        function test_secondPressWhileConnectingDoesNothing() {
            ShellFake.token = true
            ShellFake.setState({ signedIn: true, vipType: 2 })
            ShellFake.connectDelayMs = 400
            const control = findChild(home, "connectControl")
            mouseClick(control)
            compare(findChild(home, "connectBusy").running, true)
            mouseClick(control)
            control.clicked()
            compare(ShellFake.connectCalls, [2])
            tryCompare(home, "connected", true, 2000)
            // The attempt has ended; presses count again only 300 ms later.
            compare(control.enabled, false)
            control.clicked()
            compare(ShellFake.connectCalls, [2])
            tryCompare(control, "enabled", true, 1000)
            compare(findChild(home, "connectLabel").text, "点击断开")
            mouseClick(control)
            compare(ShellFake.connectCalls, [2, 2])
            tryCompare(home, "connected", false, 2000)
            tryCompare(findChild(home, "connectLabel"), "text", "点击连接", 1000)
        }

        // The spinner of the connect control turns only while the page can be seen: a reconnect or a
        // switch can go on while another page covers the home page.
        function test_spinnerOnlyWhileSeen_data() {
            return [
                { tag: "reconnecting, shown", state: { signedIn: true, connected: true, reconnecting: true }, shown: true, running: true },
                { tag: "reconnecting, covered", state: { signedIn: true, connected: true, reconnecting: true }, shown: false, running: false },
                { tag: "switching, shown", state: { signedIn: true, switching: true }, shown: true, running: true },
                { tag: "switching, covered", state: { signedIn: true, switching: true }, shown: false, running: false },
                { tag: "idle, shown", state: { signedIn: true }, shown: true, running: false },
            ]
        }
        function test_spinnerOnlyWhileSeen(data) {
            ShellFake.setState(data.state)
            home.visible = data.shown
            compare(findChild(home, "connectBusy").running, data.running)
            // Shown again, it turns again.
            home.visible = true
            compare(findChild(home, "connectBusy").running, data.state.reconnecting === true || data.state.switching === true)
        }

        // A connect started elsewhere (the tray) shows the loading look and takes no press.
        function test_connectingFromElsewhere() {
            ShellFake.token = true
            ShellFake.setState({ signedIn: true, switching: true })
            const control = findChild(home, "connectControl")
            compare(findChild(home, "connectBusy").running, true)
            compare(control.enabled, false)
            ShellFake.setState({ signedIn: true, connected: true })
            compare(control.enabled, true)
            compare(findChild(home, "connectLabel").text, "点击断开")
        }

        function test_pressWhileSignedOutOpensSignIn() {
            const control = findChild(home, "connectControl")
            mouseClick(control)
            tryCompare(ShellFake, "loginRequests", 1)
            compare(ShellFake.connectCalls, [])
            tryCompare(control, "enabled", true, 1000)
            compare(home.connected, false)
            compare(findChild(home, "connectLabel").text, "点击连接")
        }

        function test_fastestRow_data() {
            return [
                { tag: "automatic selected: nothing", autoSelected: true, selected: 0, check: "mode_checked.svg" },
                { tag: "a node selected: automatic", autoSelected: false, selected: 1, check: "mode_unchecked.svg" },
            ]
        }
        function test_fastestRow(data) {
            ShellFake.setState({ signedIn: true, autoSelected: data.autoSelected, fastestCode: "JP",
                                 fastestName: "日本", fastestSpeed: 86 })
            verify(String(findChild(home, "fastestCheck").source).endsWith(data.check))
            compare(findChild(home, "fastestSpeed").text, "86 ms")
            verify(String(findChild(home, "fastestSignal").source).endsWith("signal_4.svg"))
            mouseClick(findChild(home, "fastestRow"))
            compare(ShellFake.fastestSelected, data.selected)
        }

        function test_noMeasurement() {
            compare(findChild(home, "fastestSpeed").text, "0 ms")
            compare(findChild(home, "fastestFlag").visible, false)
            verify(String(findChild(home, "fastestSignal").source).endsWith("signal_0.svg"))
        }

        function test_texts_data() {
            return [
                { tag: "zh off", lang: "zh", connected: false, label: "点击连接", row: "自动匹配最快路线" },
                { tag: "zh on", lang: "zh", connected: true, label: "点击断开", row: "自动匹配最快路线" },
                { tag: "en off", lang: "en", connected: false, label: "Connect", row: "Auto-select Route" },
                { tag: "en on", lang: "en", connected: true, label: "Disconnect", row: "Auto-select Route" },
            ]
        }
        function test_texts(data) {
            ShellFake.setLanguage(data.lang)
            ShellFake.setState({ connected: data.connected })
            compare(findChild(home, "connectLabel").text, data.label)
            compare(findChild(home, "fastestRow").text, data.row)
            verify(String(findChild(home, "triggerPicture").source).endsWith(data.connected ? "trigger_off.svg" : "trigger_on.svg"))
            tryCompare(findChild(home, "statusPicture"), "opacity", data.connected ? 1 : 0, 1000)
        }

        // The connection's figures change every second while connected; their items stay the same ones
        // (a model rebuilt from the texts made the page throw away and create them on every change) and show
        // each new text, the captions included after a language change.
        function test_statsKeepTheirItems_data() {
            return [
                { tag: "one second later", state: { connectionDuration: 3726, up: 184320, down: 2936013 },
                  time: "01:02:06", up: "180.0 KB/s", down: "2.8 MB/s", caption: "连接时长" },
                { tag: "new rates", state: { connectionDuration: 3725, up: 2048, down: 0 },
                  time: "01:02:05", up: "2.0 KB/s", down: "0.0 KB/s", caption: "连接时长" },
                { tag: "disconnected", state: { connected: false, connectionDuration: 0, up: 0, down: 0 },
                  time: "00:00:00", up: "0.0 KB/s", down: "0.0 KB/s", caption: "连接时长" },
                { tag: "other language", lang: "en", state: { connectionDuration: 3726, up: 184320, down: 2936013 },
                  time: "01:02:06", up: "180.0 KB/s", down: "2.8 MB/s", caption: "Connected for" },
            ]
        }
        function test_statsKeepTheirItems(data) {
            const base = { signedIn: true, connected: true, connectionDuration: 3725, up: 184320, down: 2936013 }
            ShellFake.setState(base)
            const names = ["connectionTime", "uploadRate", "downloadRate"]
            const before = names.map(name => findChild(home, name))
            compare(before[0].text, "01:02:05")
            if (data.lang)
                ShellFake.setLanguage(data.lang)
            ShellFake.setState(Object.assign({}, base, data.state))
            const after = names.map(name => findChild(home, name))
            for (let i = 0; i < names.length; ++i)
                verify(after[i] === before[i], names[i] + " is the same item")
            compare(after.map(label => label.text), [data.time, data.up, data.down])
            // The caption sits above the value in the same card.
            compare(before[0].parent.children[0].text, data.caption)
            // Many changes in a row: still the same items.
            for (let second = 1; second <= 30; ++second)
                ShellFake.setState(Object.assign({}, base, { connectionDuration: 3725 + second }))
            verify(findChild(home, "connectionTime") === before[0], "the time keeps its item")
            compare(before[0].text, "01:02:35")
        }
    }
}
