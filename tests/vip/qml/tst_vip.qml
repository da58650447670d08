import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The membership screens against the real service: plans by tier, the whole purchase through a recording
// URL opener, unpaid and refused orders, a system without a browser, the order history and the privileges.
Item {
    id: window
    width: 1400
    height: 900

    Rectangle { anchors.fill: parent; color: Theme.color("page") }
    Loader { id: pageLoader; anchors.fill: parent }
    OverlayHost { id: host }

    TestCase {
        id: tc
        name: "Vip"
        when: windowShown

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
        // Open dialogs first, newest first: a dialog closed by an earlier test may linger for a frame.
        function find(name) {
            for (let i = host.frames.length - 1; i >= 0; --i) {
                const found = findIn(host.frames[i].contentItem, name)
                if (found)
                    return found
            }
            return findIn(pageLoader.item, name) || findIn(Overlay.overlay, name)
        }
        function waitFor(name) {
            tryVerify(() => find(name) !== null && find(name).visible, 8000, name + " is shown")
            return find(name)
        }
        function waitGone(name) { tryVerify(() => find(name) === null || !find(name).visible, 5000, name + " is closed") }
        function lastToast() { return toastSpy.count ? toastSpy.signalArguments[toastSpy.count - 1][0] : "" }
        function waitToast(text) {
            tryVerify(() => lastToast() === text, 8000, "toast \"" + text + "\", last was \"" + lastToast() + "\"")
        }
        // Layouts and positioners place a new item when the window is next polished, and until then it may
        // have no size; a click then lands beside it. Every ancestor is waited for, not only the parent.
        function waitLaidOut(item, name) {
            for (let p = item.parent; p; p = p.parent)
                waitForItemPolished(p)
            tryVerify(() => item.width > 0 && item.height > 0, 5000, name + " laid out")
        }
        function click(name) {
            const item = waitFor(name)
            waitLaidOut(item, name)
            mouseClick(item)
        }
        function closeAll() {
            DFModal.closeAll()
            tryVerify(() => host.frames.length === 0, 5000, "every dialog closed")
            wait(50)
        }
        function screenshot(name) {
            wait(300)
            verify(VipSupport.grabWindow(host, name))
        }

        readonly property string seededPlans: JSON.stringify([
            { id: 1, type: 1, cycle: "week", original_price: 5, discount_price: 3 },
            { id: 2, type: 1, cycle: "month", original_price: 12, discount_price: 9 },
            { id: 3, type: 1, cycle: "quarter", original_price: 33, discount_price: 24 },
            { id: 4, type: 1, cycle: "year", original_price: 120, discount_price: 79 },
            { id: 5, type: 2, cycle: "week", original_price: 8, discount_price: 5 },
            { id: 6, type: 2, cycle: "month", original_price: 20, discount_price: 15 },
            { id: 7, type: 2, cycle: "quarter", original_price: 55, discount_price: 40 },
            { id: 8, type: 2, cycle: "year", original_price: 200, discount_price: 129 }
        ])

        function init() {
            LocaleProvider.setLocale("zh")
            closeAll()
            pageLoader.source = ""
            VipSupport.openerFails = false
            VipSupport.clearUrls()
            toastSpy.clear()
            verify(Service.setPlans(seededPlans))
        }

        function openPlans() {
            verify(PcModals.vipModal())
            const dialog = waitFor("vipModal")
            tryVerify(() => dialog.pay.controller.plans.length > 0, 5000, "plans loaded")
            waitLaidOut(waitFor("vipPlan0"), "vipPlan0")
            return dialog
        }

        function openPayment(dialog) {
            click("vipSubmit")
            const panel = waitFor("paymentMethodModal")
            tryVerify(() => panel.popup.controller.channels.length === 2, 5000, "channels loaded")
            // The rows are placed on the next polish.
            tryVerify(() => find("payChannel1") !== null && find("payChannel1").y > 0, 5000, "rows placed")
            wait(50)
            return panel
        }

        function test_plans_by_level_data() {
            return [
                { tag: "free", level: 0, tier: 1, vipText: "确认协议开通并支付", svipText: "确认协议开通并支付" },
                { tag: "level 1", level: 1, tier: 1, vipText: "确认协议开通并支付", svipText: "确认协议开通并支付" },
                { tag: "VIP", level: 2, tier: 1, vipText: "确认续费并支付", svipText: "升级为SVIP" },
                { tag: "SVIP", level: 3, tier: 2, vipText: "确认续费并支付", svipText: "确认续费并支付" }
            ]
        }
        function test_plans_by_level(data) {
            VipSupport.signInNew(data.level)
            const dialog = openPlans()
            const ctl = dialog.pay.controller
            tryCompare(ctl, "vipType", data.tier)
            compare(ctl.plans.length, 4)
            ctl.changeVipType(1)
            compare(find("vipSubmit").text, data.vipText)
            ctl.changeVipType(2)
            compare(find("vipSubmit").text, data.svipText)
        }

        function test_plan_cards() {
            VipSupport.signInNew(0)
            const dialog = openPlans()
            const ctl = dialog.pay.controller
            compare(find("vipTier1").visible, true)
            compare(find("vipTier2").visible, true)
            const first = find("vipPlan0")
            compare(findIn(first, "vipPlanPrice").text, "12.86")      // 3 a week
            verify(findIn(first, "vipPlanCountdown").visible)
            verify(!findIn(first, "vipPlanDiscount").visible)
            verify(/^限时:01:(30:00|29:5\d)$/.test(findIn(first, "vipPlanCountdown").text))
            const year = find("vipPlan3")
            compare(findIn(year, "vipPlanPrice").text, "6.58")         // 79 a year
            compare(findIn(year, "vipPlanDiscount").text, "已优惠$41")
            verify(findIn(year, "vipPlanDiscount").font.strikeout)
            verify(!findIn(year, "vipPlanCountdown").visible)
            mouseClick(year)
            compare(ctl.checkVipId, 4)
            mouseClick(find("vipTier2"))
            compare(ctl.checkVipId, 5)
            screenshot("plans_svip_zh")
            ctl.changeVipType(1)
            screenshot("plans_vip_zh")
            LocaleProvider.setLocale("en")
            wait(100)
            compare(find("vipSubmit").text, "Subscribe")
            screenshot("plans_vip_en")
            ctl.changeVipType(2)
            screenshot("plans_svip_en")
        }

        function test_only_svip_plans() {
            verify(Service.setPlans(JSON.stringify([
                { id: 21, type: 2, cycle: "month", original_price: 10, discount_price: 15 },
                { id: 22, type: 2, cycle: "day", original_price: 4, discount_price: 3 }])))
            VipSupport.signInNew(0)
            const dialog = openPlans()
            const ctl = dialog.pay.controller
            tryCompare(ctl, "vipType", 2)
            verify(!find("vipTier1").visible)
            verify(find("vipTier2").visible)
            // A list price below the charged price is shown as it is; an unknown cycle has no label.
            compare(findIn(find("vipPlan0"), "vipPlanPrice").text, "15.00")
            compare(findIn(find("vipPlan1"), "vipPlanDiscount").text, "已优惠$1")
            compare(findIn(find("vipPlan1"), "vipPlanCycle").text, "")
            compare(findIn(find("vipPlan1"), "vipPlanPrice").text, "3.00")
            verify(Service.setPlans(JSON.stringify([
                { id: 23, type: 1, cycle: "month", original_price: 10, discount_price: 15 }])))
            closeAll()
            const again = openPlans()
            compare(findIn(again.pay, "vipPlanDiscount").text, "已优惠$-5")
        }

        function test_no_plans() {
            verify(Service.setPlans("[]"))
            VipSupport.signInNew(0)
            verify(PcModals.vipModal())
            const dialog = waitFor("vipModal")
            tryVerify(() => Service.requestCount("GET", "/api/payment/vip_config") > 0, 5000)
            wait(300)
            verify(!find("vipTierSwitch").visible)
            verify(find("vipPlan0") === null)
            verify(!find("vipSubmit").visible)
            verify(find("vipTitle").visible)
            verify(find("vipAgreement").visible)
            verify(find("vipPoint3").visible)
        }

        function test_signed_out_submit_opens_sign_in() {
            VipSupport.signOut()
            const loginSpy = signalSpy.createObject(tc, { target: UiPort, signalName: "loginRequested" })
            host.onLoginRequested = function () {}
            openPlans()
            click("vipSubmit")
            tryCompare(loginSpy, "count", 1)
            wait(200)
            verify(find("paymentMethodModal") === null)
            host.onLoginRequested = function () { PcModals.loginModal() }
        }

        Component { id: signalSpy; SignalSpy {} }

        function test_pay_without_channel_shows_refusal() {
            VipSupport.signInNew(0)
            const panel = openPayment(openPlans())
            compare(panel.popup.controller.selectedChannelId, -1)
            click("paySubmit")
            waitToast("请选择支付方式")
            verify(!panel.popup.controller.loading)
            verify(!panel.popup.confirmPopup.visible)
        }

        function test_two_quick_presses_create_one_order() {
            VipSupport.signInNew(0)
            const panel = openPayment(openPlans())
            mouseClick(find("payChannel0"))
            const before = Service.requestCount("POST", "/api/payment/pay/vipCard")
            const button = find("paySubmit")
            mouseClick(button)
            mouseClick(button)
            tryVerify(() => panel.popup.confirmPopup.visible, 5000)
            compare(Service.requestCount("POST", "/api/payment/pay/vipCard"), before + 1)
            compare(VipSupport.openedUrls.length, 1)
        }

        function test_whole_purchase() {
            const digitalId = VipSupport.signInNew(0)
            const dialog = openPlans()
            dialog.pay.controller.changeVipType(2)
            const panel = openPayment(dialog)
            screenshot("payment_zh")
            mouseClick(find("payChannel1"))
            compare(panel.popup.controller.selectedChannelId, 2)
            click("paySubmit")
            const confirm = panel.popup.confirmPopup
            tryVerify(() => confirm.visible, 5000, "confirmation shown")
            compare(VipSupport.openedUrls.length, 1)
            const url = VipSupport.openedUrls[0]
            verify(url.indexOf(Service.base + "/pay/") === 0, url)
            screenshot("confirm_zh")
            // "去支付" opens the same page again and keeps asking.
            click("payGoToPay")
            compare(VipSupport.openedUrls.length, 2)
            compare(VipSupport.openedUrls[1], url)
            verify(confirm.visible)
            verify(Service.markPaid(panel.popup.controller.orderId))
            click("payCompleted")
            const success = panel.popup.successPopup
            tryVerify(() => success.visible, 8000, "success shown")
            compare(UserInfoProvider.userInfo.vipType, 3)
            verify(findIn(success.contentItem, "popupText").text.indexOf("SVIP") > 0)
            screenshot("success_svip_zh")
            click("paySuccessConfirm")
            tryVerify(() => host.frames.length === 0, 5000, "every dialog closed")
            compare(Router.location, "/home")
        }

        function test_unpaid_order_then_fresh_order() {
            VipSupport.signInNew(0)
            const panel = openPayment(openPlans())
            mouseClick(find("payChannel0"))
            click("paySubmit")
            const confirm = panel.popup.confirmPopup
            tryVerify(() => confirm.visible, 5000)
            const firstOrder = panel.popup.controller.orderId
            // The close icon does what "已完成" does.
            mouseClick(findIn(confirm.contentItem, "popupClose"))
            waitToast("支付失败")
            verify(!confirm.visible)
            verify(find("paymentMethodModal").visible)
            verify(!panel.popup.successPopup.visible)
            click("paySubmit")
            tryVerify(() => confirm.visible, 5000)
            verify(panel.popup.controller.orderId !== firstOrder)
        }

        function test_opener_failure_copies_the_address() {
            VipSupport.signInNew(0)
            const panel = openPayment(openPlans())
            mouseClick(find("payChannel0"))
            VipSupport.openerFails = true
            click("paySubmit")
            waitToast("无法打开浏览器，支付地址已复制，请粘贴到浏览器中打开")
            tryVerify(() => panel.popup.confirmPopup.visible, 5000, "confirmation still offered")
            compare(VipSupport.clipboardText(), panel.popup.controller.payPageUrl)
        }

        function test_panel_closed_before_the_order_answer() {
            VipSupport.signInNew(0)
            const panel = openPayment(openPlans())
            mouseClick(find("payChannel0"))
            const before = Service.requestCount("POST", "/api/payment/pay/vipCard")
            click("paySubmit")
            closeAll()
            tryVerify(() => Service.requestCount("POST", "/api/payment/pay/vipCard") === before + 1, 5000)
            wait(300)
            compare(VipSupport.openedUrls.length, 0)
        }

        function test_english_payment_popups() {
            VipSupport.signInNew(2)
            LocaleProvider.setLocale("en")
            const panel = openPayment(openPlans())
            screenshot("payment_en")
            mouseClick(find("payChannel0"))
            click("paySubmit")
            tryVerify(() => panel.popup.confirmPopup.visible, 5000)
            compare(findIn(panel.popup.confirmPopup.contentItem, "popupTitle").text, "Payment confirmation")
            screenshot("confirm_en")
            verify(Service.markPaid(panel.popup.controller.orderId))
            click("payCompleted")
            tryVerify(() => panel.popup.successPopup.visible, 8000)
            compare(findIn(panel.popup.successPopup.contentItem, "popupTitle").text, "Successful purchase")
            screenshot("success_vip_en")
            panel.popup.successPopup.close()
        }

        function test_order_history_pages() {
            VipSupport.signInNew(0)
            for (let i = 0; i < 25; ++i)
                verify(VipSupport.createOrder(1 + (i % 8), 1))
            const before = Service.requestCount("GET", "/api/payment/order/list")
            pageLoader.source = "qrc:/qt/qml/Brevane/page/order/Order.qml"
            const page = pageLoader.item
            const list = page.list
            tryCompare(list.pager, "count", 12, 5000)
            const firstRow = waitFor("orderRow0")
            compare(findIn(firstRow, "orderState").text, "(未支付)")
            verify(findIn(firstRow, "orderNumber").text.indexOf("订单号：BRV") === 0)
            screenshot("orders_zh")
            mouseClick(findIn(firstRow, "orderCopy0"))
            waitToast("复制成功")
            verify(findIn(firstRow, "orderNumber").text.endsWith(VipSupport.clipboardText()))
            list.contentY = list.maxExtent()
            tryCompare(list.pager, "count", 24, 5000)
            list.contentY = list.maxExtent()
            tryCompare(list.pager, "count", 25, 5000)
            tryVerify(() => list.pager.ended, 5000)
            list.contentY = list.maxExtent()
            wait(300)
            compare(Service.requestCount("GET", "/api/payment/order/list"), before + 3)
            LocaleProvider.setLocale("en")
            list.contentY = 0
            wait(100)
            compare(findIn(find("orderRow0"), "orderState").text, "(Unpaid)")
            screenshot("orders_en")
        }

        function test_empty_order_history() {
            VipSupport.signInNew(0)
            pageLoader.source = "qrc:/qt/qml/Brevane/page/order/Order.qml"
            const empty = waitFor("orderEmpty")
            compare(empty.text, "空记录")
        }

        function test_privileges() {
            VipSupport.signInNew(0)
            openPlans()
            click("vipPrivileges")
            const dialog = waitFor("vipDescriptionModal")
            const ctl = dialog.description.controller
            tryVerify(() => ctl.rows.length === 6 && ctl.articles.length > 0, 5000)
            compare(findIn(find("privilegeRow1"), "privilegeCell1").text, "10GB")
            compare(findIn(find("privilegeRow0"), "privilegeCell3").text, "SVIP尊享会员")
            const a = ctl.articles[0].id
            click("priceQuestion_" + a)
            verify(find("priceAnswer_" + a).visible)
            screenshot("privileges_zh")
            LocaleProvider.setLocale("en")
            wait(100)
            screenshot("privileges_en")
            // Back leaves the plans open.
            click("vipDescriptionBack")
            waitGone("vipDescriptionModal")
            verify(find("vipModal").visible)
        }

        function test_member_service_document() {
            openPlans()
            find("vipAgreement").linkActivated("member")
            const dialog = waitFor("documentModal")
            tryVerify(() => dialog.controller.loaded, 5000)
            verify(dialog.controller.content.length > 0)
            compare(findIn(dialog, "modalTitleText").text, "会员服务协议")
            screenshot("member_service_zh")
            closeAll()
            // The same dialog serves any other document under its own title.
            verify(PcModals.documentModal("服务条款", "service_terms_content"))
            const other = waitFor("documentModal")
            compare(findIn(other, "modalTitleText").text, "服务条款")
        }
    }
}
