import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// Shared steps of the share, history and device screen tests: one signed-in account on the local service,
// finding items on the window and its overlay, toasts, screenshots.
TestCase {
    id: tc
    when: windowShown

    property var host: null
    // Where pages are placed, sized like the shell's page area.
    property Item stage: null
    property var who: null
    property alias toasts: toastSpy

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
    function find(name) { return findIn(Overlay.overlay, name) || findIn(stage, name) }
    function waitFor(name) {
        tryVerify(() => find(name) !== null && find(name).visible, 5000, name + " is shown")
        return find(name)
    }
    function waitGone(name) {
        tryVerify(() => find(name) === null || !find(name).visible, 5000, name + " is closed")
    }
    function click(name) {
        const item = waitFor(name)
        // Layouts and positioners place a new item when the window is next polished, and until then it
        // may have no size; a click then lands beside it. Every ancestor is waited for, not only the parent.
        for (let p = item.parent; p; p = p.parent)
            waitForItemPolished(p)
        tryVerify(() => item.width > 0 && item.height > 0, 5000, String(name) + " laid out")
        mouseClick(item)
    }

    function lastToast() { return toastSpy.count ? toastSpy.signalArguments[toastSpy.count - 1][0] : "" }
    function waitToast(text) {
        tryVerify(() => lastToast() === text, 5000, "toast \"" + text + "\", last was \"" + lastToast() + "\"")
    }

    function closeAll() {
        DFModal.closeAll()
        tryVerify(() => host.frames.length === 0, 5000, "every dialog closed")
        wait(50)
    }

    // The account of this test file, created once and signed in before each test.
    function ensureSignedIn(prefix) {
        TestSupport.setActiveApi(Service.base)
        if (!who)
            who = Service.createAccount(Service.uniqueEmail(prefix), "sharepw01")
        if (UserInfoProvider.userInfo.digitalId !== who.digitalId)
            verify(TestSupport.signIn(who.email, who.password), "signed in")
        tryVerify(() => UserInfoProvider.userInfo.digitalId === who.digitalId, 5000, "user loaded")
    }

    function admin(args) {
        compare(Service.adminCommand(args), 0, "admin " + args.join(" "))
    }

    function reset(prefix) {
        LocaleProvider.setLocale("zh")
        closeAll()
        ensureSignedIn(prefix)
        // A toast of the case before fades first, so it is not read (or drawn) as this case's.
        tryVerify(() => { const t = find("toast"); return !t || !t.visible }, 5000, "the earlier toast gone")
        toastSpy.clear()
    }

    function screenshot(name) {
        wait(300)
        verify(TestSupport.grabWindow(stage, name))
    }
}
