import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// Help, announcements, recommendations, community links and the version dialogs against the local service.
SupportWindow {
    id: win

    Component {
        id: announcementPanel
        Loader {
            x: 984; y: 80; width: 338; height: 447
            source: "qrc:/qt/qml/Brevane/page/announcement/Announcement.qml"
        }
    }

    SupportTestCase {
        id: tc
        host: win.overlay
        window: win
        name: "Content"

        // A dialog that must stay is still shown a moment later; one that must go is gone once its closing
        // has run (however long a busy machine takes to draw it).
        function expectOpen(name, open, message) {
            const shown = () => find(name) !== null && find(name).visible
            if (open) {
                wait(300)
                verify(shown(), message)
            } else {
                tryVerify(() => !shown(), 5000, message)
            }
        }

        // Leaves the help page and waits until it is gone, so no handbook of an earlier case asks for
        // anything (a language switch makes an open one ask again) once a stand-in service takes over.
        function leaveHelp() {
            Router.go("/home")
            tryVerify(() => find("userHandbook") === null, 5000, "the help page is gone")
        }

        function openHelp() {
            Router.go("/help")
            return waitFor("helpPage")
        }

        function test_help_categories() {
            reset("zh")
            openHelp()
            const handbook = find("userHandbook")
            tryVerify(() => !handbook.controller.loading && find("categoryPill_2") !== null, 8000)
            tryVerify(() => handbook.controller.articles.length > 0, 5000)
            verify(handbook.controller.articles.every(a => a.catId === handbook.controller.categories[0].id))
            const second = find("categoryPill_1")
            click(second)
            compare(handbook.controller.selectedIndex, 1)
            verify(second.selected)
            verify(!find("categoryPill_0").selected)
            const wanted = handbook.controller.categories[1].id
            tryVerify(() => handbook.controller.articles.length > 0
                      && handbook.controller.articles.every(a => a.catId === wanted), 5000, "the second category's articles")
            // The selected pill is drawn filled with the primary colour.
            waitForRendering(second)
            compare(TestSupport.pixel(second, 6, second.height / 2), Theme.color("primary").toString().toLowerCase())
        }

        // The handbook is worded by the service in the request's language: a switch while it is open asks
        // for it again, keeps the selected category and draws the new words.
        function test_help_follows_a_language_switch() {
            reset("zh")
            openHelp()
            const handbook = find("userHandbook")
            const ctl = handbook.controller
            tryVerify(() => !ctl.loading && find("categoryPill_1") !== null && ctl.articles.length > 0, 8000)
            click("categoryPill_1")
            const wanted = ctl.categories[1].id
            tryVerify(() => ctl.articles.length > 0 && ctl.articles.every(a => a.catId === wanted), 5000)
            const chinese = ctl.articles[0].title
            LocaleProvider.setLocale("en")
            tryVerify(() => ctl.categories[1].name === "Connection problems", 5000, "categories in English")
            tryVerify(() => ctl.articles.length > 0 && ctl.articles[0].title !== chinese, 5000, "articles in English")
            compare(ctl.selectedIndex, 1)
            verify(ctl.articles.every(a => a.catId === wanted), "still the second category")
            verify(find("categoryPill_1").selected)
            compare(find("categoryPill_1").contentItem.text, "Connection problems")
            verify(find("collapseHeader_" + ctl.articles[0].id), "the English article is drawn")
            verify(/^[\x20-\x7e]+$/.test(ctl.articles[0].title), ctl.articles[0].title)
            screenshot("help_switched")
        }

        // A category's articles that arrive after the user picked another category are not shown, and a
        // switch's answers replace the earlier language's.
        function test_help_late_answers_are_dropped() {
            leaveHelp()
            reset("zh")
            TestSupport.setActiveApi(TestSupport.standInHandbook())
            openHelp()
            const ctl = find("userHandbook").controller
            tryVerify(() => !ctl.loading && find("categoryPill_1") !== null
                      && TestSupport.standInCount("/api/article") === 1, 8000)
            compare(ctl.articles.length, 0, "the first category's answer is held back")
            click("categoryPill_1")
            tryVerify(() => ctl.articles.length === 1 && ctl.articles[0].title === "answer 2 zh", 5000)
            // The first category's answer comes now, while the client still waits for it.
            compare(TestSupport.releaseStandIn(), 1, "the held answer went out")
            wait(1000)
            compare(ctl.articles[0].title, "answer 2 zh")
            compare(ctl.selectedIndex, 1)
            LocaleProvider.setLocale("en")
            tryVerify(() => ctl.articles.length === 1 && ctl.articles[0].title === "answer 3 en", 5000)
            compare(ctl.categories[1].name, "two en")
            compare(ctl.selectedIndex, 1)
            leaveHelp()
            TestSupport.setActiveApi(Service.base)
        }

        function test_help_empty_categories() {
            leaveHelp()
            reset("zh")
            TestSupport.setActiveApi(TestSupport.standIn('{"code":200,"msg":"","data":{"list":[]}}', false))
            openHelp()
            const handbook = find("userHandbook")
            tryVerify(() => !handbook.controller.loading, 8000)
            compare(TestSupport.standInCount("/api/article/category"), 1, "the empty answer came from the stand-in")
            compare(handbook.controller.categories.length, 0)
            compare(handbook.controller.articles.length, 0)
            compare(allIn(win, "categoryPill_").length, 0, "no pills drawn")
            verify(find("helpEntry_service").visible, "the entries stay")
            leaveHelp()
            TestSupport.setActiveApi(Service.base)
        }

        function test_unread_dot() {
            reset("zh")
            openHelp()
            const dotOf = () => findIn(find("helpEntry_messages"), "unreadDot")
            TestSupport.pollTicketsEvery(100)
            wait(400)
            compare(UserInfoProvider.ticketNum, 0)
            verify(!dotOf().visible, "no dot for 0")
            for (let i = 0; i < 3; ++i)
                verify(Service.answerTicket(TestSupport.createTicket("问题" + i), "回复" + i))
            tryCompare(UserInfoProvider, "ticketNum", 3, 5000)
            verify(dotOf().visible, "a dot for 3")
            compare(dotOf().width, 8)
            compare(allIn(find("helpEntry_messages"), "").filter(i => i.text === "3").length, 0, "no number")
            TestSupport.pollTicketsEvery(60000)
        }

        function test_announcements_count() {
            reset("zh")
            UserInfoProvider.setNotifyNmber(0)
            const panel = createTemporaryObject(announcementPanel, win)
            tryVerify(() => panel.item && panel.item.controller.items.length === 3, 8000)
            tryCompare(UserInfoProvider, "notifyNmber", 3)
            compare(UserInfoProvider.annoSum, 3)
            verify(!UserInfoProvider.showBadge, "the badge goes away")
            verify(findIn(panel.item, "announcementCard_2") !== null, "three cards drawn")
        }

        function test_recommendation_tabs() {
            reset("en-US")
            verify(PcModals.recommandModal())
            const dialog = waitFor("recommandModal")
            const spy = createTemporaryObject(signalSpy, tc, { target: dialog.controller, signalName: "pageRequested" })
            tryVerify(() => find("recommandCard_0") !== null, 8000)
            click("typeTab_1")
            const typeId = dialog.controller.categories[1].id
            compare(dialog.controller.extraParams.type_id, typeId)
            tryVerify(() => spy.count > 0 && spy.signalArguments[spy.count - 1][0] === 1
                      && spy.signalArguments[spy.count - 1][1] === typeId, 5000, "page 1 of the second tab")
            tryVerify(() => allIn(Overlay.overlay, "recommandCard_").length === 2, 5000, "its two cards")
            compare(find("typeTab_1").contentItem.font.bold, true)
            closeAll()
        }
        Component { id: signalSpy; SignalSpy {} }

        function test_mailto() {
            reset("zh")
            verify(PcModals.aboutUsModal())
            const links = waitFor("links")
            tryVerify(() => links.controller.loaded, 8000)
            click("linkCard_email")
            compare(TestSupport.openedUrls[TestSupport.openedUrls.length - 1], "mailto:support@brevane.example?subject=&body=")
            // A card whose opener fails shows the toast; the e-mail card only writes the log.
            TestSupport.setOpenFails(true)
            click("linkCard_x")
            waitToast("发生错误，请稍后重试")
            toasts.clear()
            click("linkCard_email")
            wait(100)
            compare(toasts.count, 0)
            closeAll()
        }

        // Releases published through the service, read as the start-up sequence reads them; the rows run in
        // order, each release newer than the one before (the seed holds release 13).
        function test_versions_data() {
            return [
                { tag: "13", id: 13, forced: false, newer: false, close: false },
                { tag: "14 optional", id: 14, forced: false, newer: true, close: true },
                { tag: "14 forced", id: 14, forced: true, newer: true, close: false },
            ]
        }
        function test_versions(data) {
            reset("en-US")
            if (data.id > 13)
                verify(Service.publishRelease(data.id, "v1." + (data.id - 10) + ".0", data.forced, "Notes " + data.tag))
            // The record as the start-up sequence's store holds it (read on the C++ side: the store's
            // strings read from QML come back empty, see the hand-over note).
            const record = TestSupport.loadVersion()
            compare(record.versionId, data.id)
            compare(record.forceUpdate, data.forced ? 1 : 2)

            verify(PcModals.open("version", { versionData: record }))
            waitFor("versionModal")
            compare(find("versionHeading").text, data.newer ? "New release found, current version:" : "App Version")
            if (data.newer)
                compare(find("versionBody").text, "Notes " + data.tag)
            else
                compare(find("versionBody").text, "Great, it's the latest version !")
            compare(find("versionButton").text, data.newer ? "Upgrade" : "OK")
            compare(find("versionClose").visible, data.close)
            keyClick(Qt.Key_Escape)
            expectOpen("versionModal", data.newer && !data.close, "Escape leaves only a required update open")
            closeAll()
            if (!data.newer)
                return
            verify(PcModals.open("upgrade", { versionData: record }))
            waitFor("upgradeModal")
            compare(find("upgradeClose").visible, data.close)
            keyClick(Qt.Key_Escape)
            expectOpen("upgradeModal", !data.close, "Escape closes only an optional update")
            if (!data.close) {
                // Upgrading disconnects first; the address opens only once the disconnect has finished, and
                // the dialog stays.
                click("upgradeButton")
                tryVerify(() => TestSupport.events.length >= 3, 5000, "events: " + TestSupport.events)
                compare(TestSupport.events, ["stop begins", "stop", "open " + record.packageUrl])
                verify(find("upgradeModal") !== null, "the dialog stays open")
            }
            closeAll()
        }
    }
}
