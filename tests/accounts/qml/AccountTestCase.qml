import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The shared steps of the account screen tests: finding dialogs on the window's overlay, typing into the
// account fields, signing in through the real sign-in dialog, reading toasts and routes.
TestCase {
    id: tc
    when: windowShown

    // The test's OverlayHost.
    property var host: null
    property alias toasts: toastSpy
    property alias routes: routeSpy

    SignalSpy { id: toastSpy; target: UiPort; signalName: "toastRequested" }
    SignalSpy { id: routeSpy; target: UiPort; signalName: "routeRequested" }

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

    // A shown dialog or a control inside one.
    function find(name) { return findIn(Overlay.overlay, name) }
    function waitFor(name) {
        tryVerify(() => find(name) !== null && find(name).visible, 5000, name + " is shown")
        return find(name)
    }
    function waitGone(name) { tryVerify(() => find(name) === null, 5000, name + " is closed") }

    function lastToast() { return toastSpy.count ? toastSpy.signalArguments[toastSpy.count - 1][0] : "" }
    function waitToast(text) {
        tryVerify(() => lastToast() === text, 5000, "toast \"" + text + "\", last was \"" + lastToast() + "\"")
    }

    function closeAll() {
        DFModal.closeAll()
        tryVerify(() => host.frames.length === 0, 5000, "every dialog closed")
        // Closed frames are deleted on the next turn of the event loop.
        wait(50)
    }

    // Every test starts in Chinese, against the service, with no dialog open.
    function reset() {
        TestSupport.setActiveApi(Service.base)
        LocaleProvider.setLocale("zh")
        closeAll()
        toastSpy.clear()
        routeSpy.clear()
    }

    // Replaces the text of an account field (by its objectName) the way a user does, key by key.
    function typeInto(fieldName, text) {
        const input = find(fieldName + "Input") || find(fieldName)
        verify(input, "field " + fieldName)
        input.forceActiveFocus()
        input.selectAll()
        keyClick(Qt.Key_Delete)
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
        compare(input.text, text)
    }

    function click(name) {
        const item = find(name)
        verify(item, name)
        verify(item.visible, name + " visible")
        // Layouts and positioners place a new item when the window is next polished, and until then it
        // may have no size; a click then lands beside it. Every ancestor is waited for, not only the parent.
        for (let p = item.parent; p; p = p.parent)
            waitForItemPolished(p)
        tryVerify(() => item.width > 0 && item.height > 0, 5000, String(name) + " laid out")
        mouseClick(item)
    }

    function openDialog(name, props) {
        AccountSession.openDialog(name, props || {})
    }

    // Signs in through the sign-in dialog; `remember` ticks or unticks "remember password".
    function signIn(account, password, remember) {
        openDialog("login")
        const dialog = waitFor("loginModal")
        typeInto("loginAccount", account)
        typeInto("loginPassword", password)
        const box = find("loginRemember")
        if (box.checked !== (remember !== false))
            mouseClick(box)
        compare(dialog.controller.remember, remember !== false)
        click("loginSubmit")
        waitGone("loginModal")
        waitToast("登录成功！")
    }

    function signOut() {
        openDialog("account")
        waitFor("accountModal")
        click("accountSignOut")
        waitGone("accountModal")
        tryVerify(() => !AccountSession.user.digitalId, 5000, "signed out")
    }

    function screenshot(name) {
        wait(250)
        verify(TestSupport.grabWindow(Overlay.overlay, name))
    }
}
