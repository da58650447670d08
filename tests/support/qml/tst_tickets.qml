import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The conversation screen against the local service: new tickets with text, pictures or both, the count
// rule, replies to the new ticket, sends that are refused or never answered, pictures that fail or finish out
// of order, and how each author's messages are drawn.
SupportWindow {
    id: win

    SubmitFeedbackController { id: rules }

    Component {
        id: bubbleComponent
        ChatBubble { width: 560 }
    }

    SupportTestCase {
        id: tc
        host: win.overlay
        window: win
        name: "Tickets"

        function openNew() {
            Router.go("/home")
            route("/help_submit")
            return waitFor("submitFeedbackPage")
        }
        function choose(page, files) {
            TestSupport.setPickerAnswer(files)
            click("pickPictures")
        }
        function sendAndWait(page, text) {
            page.input.text = text
            click("sendButton")
            tryVerify(() => page.controller.sending, 2000, "send started")
            tryVerify(() => !page.controller.sending, 8000, "send finished")
        }
        function pics(prefix, n) {
            const out = []
            for (let i = 0; i < n; ++i)
                out.push(TestSupport.picture(prefix + i + ".png", ["#7B4DFF", "#21B573", "#FF8A1F", "#3D7BFF"][i % 4]))
            return out
        }

        function test_new_ticket_data() {
            return [
                { tag: "text only", text: "连不上节点", pictures: 0 },
                { tag: "pictures only", text: "", pictures: 2 },
                { tag: "text and pictures", text: "截图如下", pictures: 1 },
            ]
        }
        function test_new_ticket(data) {
            reset("zh")
            const page = openNew()
            const before = Service.requestCount("POST", "/api/ticket")
            if (data.pictures)
                choose(page, pics(data.tag.replace(/ /g, "_"), data.pictures))
            compare(find("chosenPictures").visible, data.pictures > 0, "the strip shows the chosen pictures")
            sendAndWait(page, data.text)
            verify(page.controller.ticketId > 0, "the new ticket's id")
            compare(Service.requestCount("POST", "/api/ticket"), before + 1)
            compare(page.input.text, "", "the composer is empty")
            compare(page.controller.pictures.length, 0)
            // The service's own history replaced the local message.
            tryVerify(() => page.controller.history.length === 1 && page.controller.history[0].createTime !== "", 5000)
            const sent = page.controller.history[0]
            compare(sent.content, data.text)
            compare(sent.attachment.length, data.pictures)
            compare(find("bubbleMine").visible, true)
            compare(allIn(win, "attachment_").length, data.pictures, "drawn thumbnails")
        }

        function test_count_rule() {
            reset("en-US")
            const page = openNew()
            const first = pics("first", 3)
            choose(page, first)
            compare(page.controller.pictures.length, 3)
            choose(page, pics("second", 3))
            waitToast("Select up to five photos")
            compare(page.controller.pictures, first, "the first three stay, the new three are dropped")
            compare(allIn(win, "chosenPicture_").length, 3, "three thumbnails drawn")
            // Two more fit.
            choose(page, pics("third", 2))
            compare(page.controller.pictures.length, 5)
            click("removePicture_0")
            compare(page.controller.pictures.length, 4)
            page.controller.removePicture(0); page.controller.removePicture(0)
            page.controller.removePicture(0); page.controller.removePicture(0)
        }

        function test_reply_posts_to_new_id() {
            reset("zh")
            const page = openNew()
            sendAndWait(page, "第一条")
            const id = page.controller.ticketId
            verify(id > 0)
            const created = Service.requestCount("POST", "/api/ticket")
            const replies = Service.requestCount("POST", "/api/ticket/reply")
            sendAndWait(page, "第二条")
            compare(page.controller.ticketId, id, "still the same ticket")
            compare(Service.requestCount("POST", "/api/ticket"), created, "no second ticket")
            compare(Service.requestCount("POST", "/api/ticket/reply"), replies + 1)
            tryVerify(() => page.controller.history.length === 2, 5000)
            compare(page.controller.history[0].content, "第一条")
            compare(page.controller.history[1].content, "第二条")
        }

        // A send the service refuses gives the text and the pictures back; a later valid send works.
        function test_refused_send_restores() {
            reset("en-US")
            const page = openNew()
            const chosen = pics("kept", 2)
            choose(page, chosen)
            const longText = "x".repeat(2001)
            page.input.text = longText
            click("sendButton")
            tryVerify(() => !page.controller.sending && page.input.text !== "", 8000, "restored")
            compare(lastToast().length > 0, true, "the service's message: " + lastToast())
            compare(page.input.text, longText)
            compare(page.controller.pictures, chosen)
            compare(page.controller.ticketId, -1, "still a new ticket")
            compare(allIn(win, "chosenPicture_").length, 2, "the strip is back")
            sendAndWait(page, "short")
            verify(page.controller.ticketId > 0)
        }

        // No answer within five seconds: "请求超时" in both languages, and nothing typed is lost.
        function test_timeout_restores() {
            reset("en-US")
            const page = openNew()
            TestSupport.setActiveApi(TestSupport.standIn("", true))
            page.input.text = "are you there?"
            click("sendButton")
            tryVerify(() => !page.controller.sending, 9000, "gave up")
            waitToast("请求超时")
            compare(page.input.text, "are you there?")
            TestSupport.setActiveApi(Service.base)
        }

        // Uploads that finish in reverse order are attached in the order they finished; one that fails is
        // left out, the message still goes, and a toast counts what was not sent.
        function test_uploads_any_order_and_failure() {
            reset("zh")
            const page = openNew()
            const slow = TestSupport.picture("slow.png", "#7B4DFF")
            const fast = TestSupport.picture("fast.png", "#21B573")
            const broken = TestSupport.picture("refused.bmp", "#F5455C", 64, "BMP")
            choose(page, [slow, fast, broken])
            TestSupport.setUploadDelays([600, 0, 100])
            sendAndWait(page, "三张图")
            compare(TestSupport.events.slice(0, 3), ["uploaded fast.png", "uploaded refused.bmp", "uploaded slow.png"])
            waitToast("1 张图片上传失败，消息已发送，未包含这些图片")
            tryVerify(() => page.controller.history.length === 1 && page.controller.history[0].createTime !== "", 5000)
            const names = page.controller.history[0].attachment.map(a => a.fileName)
            compare(names, ["fast.png", "slow.png"])
        }

        // Leaving the screen while the send is under way neither crashes nor brings a toast later.
        function test_closed_before_answer() {
            reset("zh")
            const page = openNew()
            choose(page, pics("late", 1))
            TestSupport.setUploadDelays([400])
            page.input.text = "马上离开"
            click("sendButton")
            Router.pop()
            tryVerify(() => find("submitFeedbackPage") === null, 5000)
            wait(900)
            compare(toasts.count, 0)
        }

        function test_bubble_sides_data() {
            return [
                { tag: "user", from: 1, mine: true, time: false },
                { tag: "support", from: 2, mine: false, time: true },
                { tag: "other author", from: 3, mine: false, time: false },
            ]
        }
        function test_bubble_sides(data) {
            LocaleProvider.setLocale("zh")
            const msg = rules.bubble({ content: "消息", from: data.from, createTime: "2020-01-01 10:00:00", attachment: [] })
            const b = createTemporaryObject(bubbleComponent, win, { x: 20, y: 120, message: msg })
            waitForRendering(b)
            const box = findIn(b, data.mine ? "bubbleMine" : "bubbleOther")
            verify(box, "the bubble of its side")
            const right = box.x + box.width === b.width
            compare(right, data.mine, "drawn on the right only for the user")
            compare(findIn(b, "bubbleTime").visible, data.time, "time line")
            if (data.time)
                compare(findIn(b, "bubbleTime").text, "客服・2020-01-01")
            const colour = TestSupport.pixel(box, box.width / 2, 2)
            compare(colour, data.mine ? Theme.color("chatMine").toString().toLowerCase() : Theme.color("chatOther").toString().toLowerCase())
        }
    }
}
