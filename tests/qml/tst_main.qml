import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The application root and the module as a whole.
Item {
    id: root
    width: 1400
    height: 900

    TestCase {
        name: "Main"
        when: windowShown

        // Every file of the module loads: a missing QML module package or a broken import fails here.
        function test_everyModuleFileLoads() {
            const files = TestSupport.moduleFiles()
            verify(files.length > 20)
            for (let i = 0; i < files.length; ++i) {
                const c = Qt.createComponent(files[i])
                tryVerify(() => c.status !== Component.Loading)
                verify(c.status === Component.Ready, files[i] + ": " + c.errorString())
            }
        }

        // The start-up screens run the real detection: with no service on the built-in addresses it ends on
        // the failure screen, with the demo service running it reaches the shell. Either way it leaves
        // the detection screen; the shell is then entered directly.
        function test_startsAtDetectionAndReachesTheShell() {
            Router.go("/")
            const c = Qt.createComponent("qrc:/qt/qml/Brevane/Main.qml")
            compare(c.status, Component.Ready, c.errorString())
            const win = createTemporaryObject(c, null, { visible: false })
            verify(win)
            compare(win.title, "Brevane加速器")
            compare(win.width, 1400)
            compare(win.height, 900)
            compare(win.font.family, "Alibaba PuHuiTi")
            tryVerify(() => Router.location === "/api_error_render" || Router.location === "/home", 20000)
            if (Router.location !== "/home")
                Router.go("/home")
            tryCompare(Router, "location", "/home", 3000)
            tryCompare(Router, "shellLocation", "/home")
            const top = findIn(win.contentItem, "topNavigator")
            verify(top)
            tryCompare(top, "depth", 1)
            verify(findIn(win.contentItem, "shellNavigator"))

            // Routes asked for by operations reach the window through the UI port.
            UiHelpers.handleCopy("x")
            Router.push("/order", { tab: 1 })
            const shell = findIn(win.contentItem, "shellNavigator")
            tryCompare(shell, "depth", 2)
            compare(top.depth, 1)
            Router.pop()
            tryCompare(shell, "depth", 1)
            Router.go("/api_error_render")
            tryVerify(() => findIn(win.contentItem, "apiErrorRender") !== null)
        }

        function test_questionsAreAnsweredThroughTheUiPort() {
            const answers = []
            const onAnswer = (id, accepted) => answers.push([id, accepted])
            UiPort.questionAnswered.connect(onAnswer)
            PcModals.ask(41, "confirm", { title: "断开连接", text: "确定要断开吗？" })
            tryVerify(() => findConfirm() !== null)
            const dialog = findConfirm()
            compare(findIn(dialog, "confirmText").text, "确定要断开吗？")
            const ok = findIn(dialog, "confirmOk")
            waitForRendering(ok)
            mouseClick(ok)
            compare(answers, [[41, true]])
            UiPort.questionAnswered.disconnect(onAnswer)
            tryCompare(host, "frames", [])
        }

        function findConfirm() {
            for (let i = 0; i < host.frames.length; ++i)
                if (host.frames[i].content && host.frames[i].content.questionId === 41)
                    return host.frames[i].content
            return null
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
    }

    OverlayHost { id: host }
}
