import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// Every support and content screen and dialog, loaded against the local service in both languages, with no
// QML warning, grabbed into build/screenshots/support for review.
SupportWindow {
    id: win

    Component {
        id: announcementSlot
        // Where the header's pop-up shows the panel: 338 wide under the notification button.
        Item {
            x: 984
            y: 80
            width: 338
            height: 447
            property alias loader: loader
            Loader {
                id: loader
                anchors.fill: parent
                source: "qrc:/qt/qml/Brevane/page/announcement/Announcement.qml"
            }
        }
    }

    SupportTestCase {
        id: tc
        host: win.overlay
        window: win
        name: "Screens"

        property int ticketWithPictures: 0

        function initTestCase() {
            reset("zh")
            // Two tickets: one answered (a red dot in the list) with pictures on both sides.
            ticketWithPictures = sendFromScreen("打不开日本节点，截图如下", [
                TestSupport.picture("screen1.png", "#7B4DFF", 320),
                TestSupport.picture("screen2.png", "#21B573", 320)])
            verify(Service.answerTicket(ticketWithPictures, "您好，请按截图中的步骤切换到智能模式后再试一次。",
                                        [TestSupport.picture("steps.png", "#FF8A1F", 320)]))
            sendFromScreen("如何更换绑定的邮箱？", [])
            Router.go("/home")
        }

        // Sends a new ticket through the conversation screen and answers its id.
        function sendFromScreen(text, pictures) {
            route("/help_submit")
            const page = waitFor("submitFeedbackPage")
            if (pictures.length) {
                TestSupport.setPickerAnswer(pictures)
                click("pickPictures")
                compare(TestSupport.pickerCalls, 1, "the picker ran")
                tryVerify(() => page.controller.pictures.length === pictures.length, 5000, "pictures chosen")
            }
            page.input.text = text
            click("sendButton")
            tryVerify(() => page.controller.ticketId > 0 && !page.controller.sending, 8000, "ticket created")
            const id = page.controller.ticketId
            Router.pop()
            tryVerify(() => find("submitFeedbackPage") === null, 5000)
            return id
        }

        function test_screens_data() {
            return [{ tag: "zh", lang: "zh" }, { tag: "en", lang: "en-US" }]
        }

        function test_screens(data) {
            reset(data.lang)

            // The ticket list.
            route("/message")
            waitFor("messagePage")
            tryVerify(() => find("ticketRow_1") !== null, 8000, "two tickets listed")
            screenshot("ticket_list")

            // The conversation with pictures from the user and from support.
            click("ticketRow_1")
            const chat = waitFor("submitFeedbackPage")
            tryVerify(() => chat.controller.history.length === 2, 8000, "two messages")
            tryVerify(() => find("bubbleOther") !== null)
            wait(600)
            screenshot("conversation")
            // A chosen picture and its full-size view.
            TestSupport.setPickerAnswer([TestSupport.picture("chosen.png", "#3D7BFF", 256)])
            click("pickPictures")
            waitFor("chosenPicture_0")
            screenshot("composer_pictures")
            click("chosenPicture_0")
            waitFor("previewCloser")
            screenshot("picture_preview")
            click("previewCloser")
            waitGone("previewCloser")
            chat.controller.removePicture(0)
            Router.pop()

            // Help.
            Router.go("/help")
            const help = waitFor("helpPage")
            tryVerify(() => find("categoryPill_2") !== null, 8000, "categories")
            const handbook = find("userHandbook")
            tryVerify(() => handbook.controller.articles.length > 0, 8000, "articles")
            screenshot("help")

            // The log upload confirmation and the documents from help.
            click("helpEntry_log")
            waitFor("logUploadModal")
            screenshot("log_upload")
            closeAll()
            click("helpEntry_terms")
            const terms = waitFor("termsModal")
            tryVerify(() => terms.controller.content.length > 0, 8000, "terms arrived")
            screenshot("document_terms")
            closeAll()
            click("helpEntry_privacy")
            const privacy = waitFor("privacyModal")
            tryVerify(() => privacy.controller.content.length > 0, 8000, "privacy arrived")
            closeAll()
            verify(PcModals.open("memberService"))
            const member = waitFor("documentModal")
            tryVerify(() => member.controller.content.length > 0, 8000, "member agreement arrived")
            closeAll()

            // Announcements in the header's panel.
            const slot = createTemporaryObject(announcementSlot, win)
            tryVerify(() => slot.loader.item && slot.loader.item.controller.items.length === 3, 8000, "announcements")
            screenshot("announcements")
            slot.destroy()

            // Recommendations.
            verify(PcModals.recommandModal())
            const rec = waitFor("recommandModal")
            tryVerify(() => find("recommandCard_1") !== null, 8000, "recommendations")
            wait(500)
            screenshot("recommendations")
            closeAll()

            // About.
            verify(PcModals.aboutUsModal())
            waitFor("aboutUsModal")
            screenshot("about")
            closeAll()

            // Both version dialogs for the current release, then for a newer optional one.
            const loaded = TestSupport.loadVersion()
            // The store keeps the release's texts after handing its caller a copy.
            verify(loaded.versionNo.length > 0)
            compare(AppVersionData.versionMap.versionNo, loaded.versionNo)
            compare(AppVersionData.versionMap.description, loaded.description)
            verify(PcModals.open("version", { versionData: AppVersionData.versionMap }))
            waitFor("versionModal")
            screenshot("version_current")
            closeAll()
            const newer = { versionId: 14, versionNo: "v1.4.0", forceUpdate: 2, packageUrl: Service.base + "/download",
                            description: LocaleProvider.languageZh
                                ? "1. 全新的节点测速\n2. 支持上传连接日志\n3. 修复了若干已知问题"
                                : "1. Faster node speed tests\n2. Connection log upload\n3. Several fixes" }
            verify(PcModals.open("version", { versionData: newer }))
            waitFor("versionModal")
            screenshot("version_newer")
            closeAll()
            verify(PcModals.open("upgrade", { versionData: newer }))
            waitFor("upgradeModal")
            screenshot("upgrade")
            closeAll()
        }
    }
}
