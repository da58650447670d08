import QtQuick
import Brevane

// The journeys a person takes through the program, in order, each step ending in a screenshot. The program
// runs this file in its own engine (BREVANE_E2E_SCRIPT; `e2e` is the driver, host/e2e_hook.h).
QtObject {
    property string email: ""
    readonly property string password: "journey123"

    function verify(condition, message) {
        if (!condition)
            throw new Error("not so: " + message)
    }
    function until(condition, ms, message) {
        if (!e2e.tryUntil(condition, ms || 10000))
            throw new Error("timed out waiting: " + message)
    }
    // The code the service last mailed to `address`; "" while the service has not written it yet (the
    // admin command says so by failing with "no code"), so that a poll waits for it.
    function latestCode(address) {
        try {
            return e2e.admin(["latest-code", address])
        } catch (e) {
            if (String(e).indexOf("no code") >= 0)
                return ""
            throw e
        }
    }
    function text(name) {
        const item = e2e.find(name)
        verify(item, name + " exists")
        return item.text
    }

    // First start: the first address refuses, the second answers; the home page follows.
    function firstStart() {
        e2e.step("first start")
        e2e.waitFor("homePC", 60000)
        verify(e2e.visible("signUpButton"), "signed out: the sign-up button shows")
        e2e.screenshot("home-after-first-start")
    }

    // Registration with the code the service mailed (its outbox), ending signed in.
    function register() {
        e2e.step("register")
        e2e.click("signUpButton")
        const dialog = e2e.waitFor("registModal")
        until(() => dialog.controller.digitalId.length > 0, 10000, "a digital ID is reserved")
        const id = dialog.controller.digitalId
        email = "journey" + Date.now() + "@example.com"
        e2e.typeInto("registEmail", email)
        e2e.click("registCodeSend")
        let code = ""
        until(() => (code = latestCode(email)).length === 6, 10000, "a code in the outbox")
        e2e.typeInto("registCode", code)
        e2e.typeInto("registPassword", password)
        e2e.typeInto("registConfirm", password)
        e2e.screenshot("register-filled")
        e2e.click("registSubmit")
        e2e.waitFor("succeedModal", 15000)
        e2e.screenshot("register-succeeded")
        e2e.click("succeedButton")
        e2e.waitGone("succeedModal")
        e2e.waitFor("digitalIdLabel")
        verify(AccountSession.user.digitalId === id && AccountSession.user.email === email,
               "signed in as the new account")
        e2e.screenshot("home-signed-in")
    }

    // Connect with "automatic", then stream through the engine's inbound: the time and the rates move.
    function connectAndTransfer() {
        e2e.step("automatic connect")
        const home = { get connected() { return e2e.find("homePC").connected }, get busy() { return e2e.find("homePC").busy },
                       get visible() { return e2e.visible("homePC") } }
        const idleRate = text("downloadRate")
        verify(text("connectionTime") === "00:00:00", "no time counted before connecting")
        e2e.click("connectControl")
        until(() => home.busy || home.connected, 10000, "connecting")
        e2e.screenshot("connecting")
        until(() => home.connected && NodeProvider.isOn && !home.busy, 90000, "connected")
        e2e.screenshot("connected")

        e2e.step("transfer through the inbound")
        let port = 0
        until(() => (port = e2e.inboundPort()) > 0, 10000, "the engine's inbound in its log")
        const moved = () => text("downloadRate") !== idleRate || text("uploadRate") !== idleRate
        const bytes = e2e.transfer(port, 15000, moved)
        verify(bytes > 0, "bytes came through the inbound (" + bytes + ")")
        verify(moved(), "the rates moved: " + text("uploadRate") + " / " + text("downloadRate"))
        verify(text("connectionTime") !== "00:00:00", "the connection time runs: " + text("connectionTime"))
        e2e.log("rates " + text("uploadRate") + " up, " + text("downloadRate") + " down after " + bytes + " bytes")
        e2e.screenshot("traffic-figures")
    }

    // The service queues a forced disconnect for the account: the connection ends with its notice.
    function forcedDisconnect() {
        e2e.step("forced disconnect")
        const home = { get connected() { return e2e.find("homePC").connected }, get busy() { return e2e.find("homePC").busy },
                       get visible() { return e2e.visible("homePC") } }
        verify(home.connected, "connected before the event")
        e2e.admin(["queue-event", "user", AccountSession.user.digitalId, "connectForceOffline"])
        until(() => e2e.toasts().indexOf("连接被断开（强制断开）") >= 0, 30000, "the forced-disconnect notice")
        e2e.wait(400)  // the toast fades in
        e2e.screenshot("forced-disconnect-notice")
        until(() => !home.connected, 10000, "disconnected")
        until(() => text("connectionTime") === "00:00:00", 10000, "the time is reset")
        e2e.screenshot("forced-disconnect-home")
    }

    // Membership through the checkout: SVIP plan, a payment channel, the order's page (its address is
    // recorded, not opened), the order paid on the service, "completed" → success and the new level.
    function buyVip() {
        e2e.step("buy VIP")
        verify(UserInfoProvider.userInfo.vipType < 3, "not SVIP yet")
        e2e.click("vipButton")
        const dialog = e2e.waitFor("vipModal")
        until(() => dialog.pay.controller.plans.length > 0, 10000, "plans loaded")
        e2e.click("vipTier2")
        e2e.wait(200)
        e2e.screenshot("vip-plans")
        e2e.click("vipSubmit")
        const panel = e2e.waitFor("paymentMethodModal")
        until(() => panel.popup.controller.channels.length > 0, 10000, "payment channels loaded")
        until(() => e2e.find("payChannel0") !== null && e2e.find("payChannel0").height > 0, 5000, "channel rows placed")
        e2e.wait(100)
        e2e.click("payChannel0")
        e2e.screenshot("vip-payment-method")
        const opened = e2e.openedUrls().length
        e2e.click("paySubmit")
        const confirm = panel.popup.confirmPopup
        until(() => confirm.visible, 15000, "the payment confirmation")
        const urls = e2e.openedUrls()
        verify(urls.length === opened + 1 && urls[urls.length - 1].indexOf(e2e.env("BREVANE_E2E_BASE") + "/pay/") === 0,
               "the checkout page was opened: " + urls.join(" "))
        e2e.screenshot("vip-checkout-confirm")
        e2e.admin(["mark-paid", panel.popup.controller.orderId])
        e2e.click("payCompleted")
        const success = panel.popup.successPopup
        until(() => success.visible, 15000, "the payment success")
        until(() => UserInfoProvider.userInfo.vipType === 3, 10000, "SVIP now")
        e2e.screenshot("vip-paid")
        e2e.click("paySuccessConfirm")
        e2e.waitGone("paySuccessPopup")
        e2e.screenshot("vip-home")
    }

    // With SVIP, the SVIP-only node Osaka 01 (103) is chosen from the home list, and the next connect uses it.
    function chooseVipNode() {
        e2e.step("choose a VIP node")
        const home = { get connected() { return e2e.find("homePC").connected }, get busy() { return e2e.find("homePC").busy },
                       get visible() { return e2e.visible("homePC") } }
        until(() => !home.busy && !home.connected, 15000, "idle")
        e2e.click("countryHeader_JP")
        e2e.waitFor("nodeRow_103")
        e2e.wait(200)
        e2e.click("nodeRow_103")
        until(() => NodeProvider.checkNode.id === 103, 10000, "node 103 selected")
        verify(e2e.find("upgradeDialog") === null || !e2e.visible("upgradeDialog"), "no upgrade demand for SVIP")
        e2e.screenshot("vip-node-chosen")
        e2e.click("connectControl")
        until(() => home.connected && NodeProvider.isOn && !home.busy, 90000, "connected")
        verify(NodeProvider.connectNodeId === 103, "connected through node 103, not " + NodeProvider.connectNodeId)
        e2e.screenshot("vip-node-connected")
    }

    // A new support ticket with a text and two pictures, through the help page.
    function ticketWithPictures() {
        e2e.step("ticket with two pictures")
        e2e.click("menu_onlineService2")
        e2e.waitFor("helpPage")
        e2e.click("helpEntry_service")
        const page = e2e.waitFor("submitFeedbackPage")
        e2e.setPickerAnswer([e2e.picture("ticket-a.png", "#7B4DFF"), e2e.picture("ticket-b.png", "#21B573")])
        e2e.click("pickPictures")
        until(() => page.controller.pictures.length === 2, 5000, "two pictures chosen")
        e2e.typeInto("composerInput", "Pictures of the problem")
        e2e.screenshot("ticket-composed")
        e2e.click("sendButton")
        until(() => page.controller.ticketId > 0 && !page.controller.sending, 20000, "the ticket was created")
        until(() => page.controller.history.length === 1 && page.controller.history[0].createTime !== "", 10000,
              "the service's history shows the ticket")
        const sent = page.controller.history[0]
        verify(sent.content === "Pictures of the problem", "the text: " + sent.content)
        verify(sent.attachment.length === 2, "two pictures attached: " + sent.attachment.length)
        e2e.wait(500)
        e2e.screenshot("ticket-sent")
        e2e.click("submitBack")
    }

    // English from the language settings: the menu speaks English.
    function switchLanguage() {
        e2e.step("switch the language")
        e2e.click("menu_setting")
        e2e.waitFor("settingModal")
        const before = text("menu_routeHome")
        verify(before === "首页", "the menu in Chinese first: " + before)
        e2e.click("languageCard_en-US")
        until(() => /^[A-Za-z ]+$/.test(text("menu_routeHome")) && /^[A-Za-z ]+$/.test(text("menu_setting")), 10000,
              "the menu in English")
        e2e.log("menu: " + text("menu_routeHome") + ", " + text("menu_setting"))
        e2e.wait(300)
        e2e.screenshot("language-english")
        if (e2e.visible("settingModal"))
            e2e.key(Qt.Key_Escape)
        if (e2e.visible("settingModal"))
            e2e.click("modalClose")
    }

    // Signing out while connected disconnects first and ends signed out on the home page.
    function signOutWhileConnected() {
        e2e.step("sign out while connected")
        const home = { get connected() { return e2e.find("homePC").connected }, get busy() { return e2e.find("homePC").busy },
                       get visible() { return e2e.visible("homePC") } }
        if (!home.visible) {
            e2e.click("menu_routeHome")
            e2e.waitFor("homePC")
        }
        if (!home.connected) {
            e2e.click("connectControl")
            until(() => home.connected, 90000, "connected")
        }
        e2e.click("menu_myAccount")
        e2e.waitFor("accountModal")
        e2e.screenshot("account-before-sign-out")
        e2e.click("accountSignOut")
        until(() => !home.connected, 20000, "disconnected by the sign-out")
        e2e.waitFor("signInButton", 20000)
        until(() => AccountSession.user.digitalId === "", 10000, "signed out")
        e2e.waitGone("accountModal")
        e2e.screenshot("signed-out")
    }

    function run() {
        firstStart()
        register()
        connectAndTransfer()
        forcedDisconnect()
        buyVip()
        chooseVipNode()
        ticketWithPictures()
        switchLanguage()
        signOutWhileConnected()
    }
}
