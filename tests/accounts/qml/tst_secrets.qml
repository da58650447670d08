import QtQuick
import QtTest
import Brevane

// Neither a password nor the saved-accounts list reaches the log, not even for a list that cannot be read.
Item {
    width: 1400
    height: 900

    OverlayHost { id: overlay }

    AccountTestCase {
        host: overlay
        name: "Secrets"

        function test_noSecretInTheLog() {
            reset()
            if (AccountSession.user.digitalId)
                signOut()
            TestSupport.forgetSavedAccounts()
            const who = Service.createAccount(Service.uniqueEmail("secret"), "s3cretpw9")
            signIn(who.email, who.password)
            signOut()
            const saved = TestSupport.pref("rememberAccounts")
            verify(saved.length > 2)
            // A broken list is reported by its parse error only.
            TestSupport.setPref("rememberAccounts", "[{\"acc\":\"" + who.email + "\",")
            openDialog("login")
            waitFor("loginModal")
            wait(100)
            compare(find("loginAccountInput").text, "")
            closeAll()
            const lines = TestSupport.logLines()
            verify(lines.some(l => l.indexOf("账户列表解析错误222: ") === 0), "the parse error is reported")
            for (const line of lines) {
                verify(line.indexOf(who.password) < 0, "a password in the log: " + line)
                verify(line.indexOf(saved) < 0, "the saved list in the log")
                verify(line.indexOf(who.email) < 0, "a saved account in the log: " + line)
            }
            TestSupport.forgetSavedAccounts()
        }
    }
}
