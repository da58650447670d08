import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The shared steps of the support screen tests: a signed-in account on the local service, routed pages in
// a page area the size of the shell's, dialogs found on the window's overlay, toasts, clicks, grabs.
TestCase {
    id: tc
    when: windowShown

    // The test's OverlayHost and the window's root item.
    property var host: null
    property Item window: null
    property alias toasts: toastSpy
    property var account: null

    SignalSpy { id: toastSpy; target: UiPort; signalName: "toastRequested" }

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
    function allIn(item, prefix, out) {
        out = out || []
        if (!item)
            return out
        if (item.objectName && item.objectName.startsWith(prefix) && item.visible)
            out.push(item)
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i)
            allIn(kids[i], prefix, out)
        return out
    }

    // A binding or layout error in any screen of the module fails the test that caused it.
    function init() { failOnWarning(/qrc:\/qt\/qml\/Brevane\//) }

    // A shown item anywhere in the window or on the overlay.
    function find(name) { return findIn(Overlay.overlay, name) || findIn(window, name) }
    function waitFor(name) {
        tryVerify(() => find(name) !== null && find(name).visible, 8000, name + " is shown")
        // Pages slide in: wait until they stand where they are drawn.
        const view = findIn(window, "routerView")
        if (view)
            tryVerify(() => !view.busy, 5000, "page transition finished")
        return find(name)
    }
    function waitGone(name) { tryVerify(() => find(name) === null || !find(name).visible, 5000, name + " is closed") }

    function lastToast() { return toastSpy.count ? toastSpy.signalArguments[toastSpy.count - 1][0] : "" }
    function waitToast(text) {
        tryVerify(() => lastToast() === text, 8000, "toast \"" + text + "\", last was \"" + lastToast() + "\"")
    }

    function closeAll() {
        DFModal.closeAll()
        tryVerify(() => host.frames.length === 0, 5000, "every dialog closed")
        wait(50)
    }

    // Each test file has an account of its own.
    function signIn() {
        if (!account) {
            account = Service.createAccount(Service.uniqueEmail("support"), "supportpw1")
            verify(TestSupport.signIn(account.email, account.password), "signed in")
        }
    }

    // Every test starts in `lang`, signed in against the service, with no dialog and no routed page.
    function reset(lang) {
        TestSupport.setActiveApi(Service.base)
        LocaleProvider.setLocale(lang || "zh")
        closeAll()
        signIn()
        Router.go("/home")
        toastSpy.clear()
        TestSupport.clear()
    }

    function route(path, extra) {
        Router.push(path, extra || {})
    }

    function click(name) {
        const item = typeof name === "string" ? find(name) : name
        verify(item, String(name))
        verify(item.visible, name + " visible")
        // Layouts and positioners place a new item when the window is next polished, and until then it
        // may have no size; a click then lands beside it. Every ancestor is waited for, not only the parent.
        for (let p = item.parent; p; p = p.parent)
            waitForItemPolished(p)
        tryVerify(() => item.width > 0 && item.height > 0, 5000, String(name) + " laid out")
        mouseClick(item)
    }

    function screenshot(name) {
        wait(400)
        verify(TestSupport.grabWindow(window, name + "_" + (LocaleProvider.languageZh ? "zh" : "en")))
    }
}
