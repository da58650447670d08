import QtQuick
import QtTest
import Brevane

// The account switcher with one and with three saved accounts; a failed switch.
Item {
    width: 1400
    height: 900

    OverlayHost { id: overlay }

    AccountTestCase {
        id: tc
        host: overlay
        name: "Switch"

        property var a
        property var b
        property var c

        function initTestCase() {
            a = Service.createAccount(Service.uniqueEmail("swa"), "swapass01")
            b = Service.createAccount(Service.uniqueEmail("swb"), "swbpass02")
            c = Service.createAccount(Service.uniqueEmail("swc"), "swcpass03")
        }

        function init() {
            reset()
            if (AccountSession.user.digitalId)
                signOut()
            TestSupport.forgetSavedAccounts()
            toasts.clear()
        }

        function entries() {
            const list = []
            for (const saved of TestSupport.savedAccounts()) {
                const card = find("switchEntry_" + saved.digitalId)
                if (card && card.visible)
                    list.push(saved.digitalId)
            }
            return list
        }

        function test_oneSavedAccount() {
            signIn(a.email, a.password)
            openDialog("switchAccount")
            const dialog = waitFor("switchAccountModal")
            const current = find("switchCurrent")
            compare(current.email, a.email)
            compare(current.digitalId, a.digitalId)
            compare(current.chosen, true)
            compare(entries(), [])
            const add = find("switchAdd")
            verify(add.visible)
            // The dialog ends just below its last row: no empty band at the bottom.
            tryVerify(() => dialog.height > 0)
            const gap = dialog.height - add.mapToItem(dialog, 0, add.height).y
            verify(gap > 16 && gap < 48, "space below the last row: " + gap)
            click("switchAdd")
            waitGone("switchAccountModal")
            const login = waitFor("loginModal")
            compare(login.addAccount, true)
            wait(100)
            compare(find("loginAccountInput").text, "")
        }

        function test_threeSavedAccounts() {
            signIn(a.email, a.password)
            signOut()
            signIn(b.digitalId, b.password)
            signOut()
            signIn(c.email, c.password)
            openDialog("switchAccount")
            waitFor("switchAccountModal")
            compare(entries().sort(), [a.digitalId, b.digitalId].sort())
            click("switchEntry_" + a.digitalId)
            waitToast("切换成功！")
            waitGone("switchAccountModal")
            compare(AccountSession.user.digitalId, a.digitalId)
            const saved = TestSupport.savedAccounts()
            compare(saved.length, 3)
            compare(saved[0].acc, a.digitalId)
            compare(saved[0].digitalId, a.digitalId)
            compare(TestSupport.savedPassword(a.digitalId), a.password)
        }

        // The sign-out went through, the sign-in did not: signed out, the switcher still open, the saved
        // list as it was.
        function test_failedSwitchLeavesSignedOut() {
            signIn(a.email, a.password)
            signOut()
            signIn(b.email, b.password)
            TestSupport.setSavedPassword(a.digitalId, "notright1")
            const before = TestSupport.pref("rememberAccounts")
            openDialog("switchAccount")
            const dialog = waitFor("switchAccountModal")
            click("switchEntry_" + a.digitalId)
            tryVerify(() => toasts.count > 0 && lastToast() !== "切换成功！" && lastToast().length > 0)
            tryCompare(dialog.controller, "loading", false)
            verify(find("switchAccountModal"))
            compare(dialog.controller.chosenIndex, 0)
            verify(!AccountSession.user.digitalId)
            verify(!TestSupport.hasToken())
            compare(TestSupport.pref("rememberAccounts"), before)
        }

        function test_backOpensThePanelWithItsArrow() {
            signIn(a.email, a.password)
            openDialog("switchAccount")
            waitFor("switchAccountModal")
            click("modalBack")
            waitGone("switchAccountModal")
            waitFor("accountModal")
            verify(find("modalBack").visible)
            click("modalBack")
            waitGone("accountModal")
        }
    }
}
