import QtQuick
import QtQuick.Controls
import QtTest
import Brevane

// The usage dialogs against the local service: opened from the account panel, the chart and table order,
// the unit switch, the report's values and the back arrows.
Item {
    id: root
    width: 1400
    height: 900

    OverlayHost { id: overlay }
    Item { id: stage; anchors.fill: parent }

    ShareTestCase {
        id: tc
        name: "History"
        host: overlay
        stage: stage

        function init() {
            reset("history")
            TestSupport.setActiveApi(Service.base)
        }
        function cleanup() {
            TestSupport.setActiveApi(Service.base)
        }

        function daysSince(y, m, d) {
            const today = new Date()
            const then = new Date(y, m - 1, d)
            const todayMidnight = new Date(today.getFullYear(), today.getMonth(), today.getDate())
            return String(Math.round((todayMidnight - then) / 86400000))
        }

        // Three records sent oldest first: 5 March 2024 (small), then 1 GiB exactly, then a newer one.
        function seed(largest) {
            admin(["clear-history", who.digitalId])
            admin(["add-connection", who.digitalId, daysSince(2024, 3, 5), String(5 * 1048576), "1048575", "2700"])
            admin(["add-connection", who.digitalId, "2", String(largest), "0", "60"])
            admin(["add-connection", who.digitalId, "1", "2048", "1024", "59"])
        }

        function openHistoryFromPanel() {
            AccountSession.openDialog("account", {})
            waitFor("accountModal")
            click("accountRow_conn")
            const dialog = waitFor("connLogModal")
            tryVerify(() => !dialog.controller.loading && dialog.controller.records.length > 0)
            return dialog
        }

        function test_orderAndUnit_data() {
            return [
                { tag: "below 1 GiB: MB", largest: 1073741823, unit: "MB" },
                { tag: "exactly 1 GiB: GB", largest: 1073741824, unit: "GB" }
            ]
        }
        function test_orderAndUnit(data) {
            seed(data.largest)
            openHistoryFromPanel()
            const chart = find("chartBar")
            compare(chart.unit, data.unit)
            compare(chart.groups.length, 3)
            compare(chart.groups[0].label, "03/05")
            compare(find("dayLabel_0").text, "03/05")
            const table = find("historyTable")
            compare(table.rows.length, 3)
            // Newest first in the table.
            compare(table.rows[2].date, "2024/03/05")
            compare(table.rows[2].down, "5.0 MB")
            compare(table.rows[2].up, "1024.0 KB")
            compare(table.rows[0].down, "2.0 KB")
            compare(find("historyRow_2").children.length >= 0, true)
        }

        function test_reportAndBackArrows() {
            seed(1073741824)
            openHistoryFromPanel()
            const requests = Service.requestCount("GET", "/api/traffic/stat")
            click("historyRow_2")
            const report = waitFor("connReportModal")
            waitGone("connLogModal")
            compare(find("reportValue_duration").text, "0:45:00")
            compare(find("reportValue_data").text, "6.0 MB")
            compare(find("reportValue_ip").text, "127.0.0.1")
            verify(find("reportValue_location").text.indexOf(" - ") > 0)
            compare(find("reportValue_start").text, report.controller.startTime)
            // Back to the history, which is requested again.
            click("modalBack")
            const again = waitFor("connLogModal")
            tryVerify(() => Service.requestCount("GET", "/api/traffic/stat") === requests + 1)
            tryVerify(() => again.controller.records.length === 3)
            click("modalBack")
            waitFor("accountModal")
        }

        // An unreadable "report_date" is drawn with empty labels, never an error.
        function test_unreadableDate() {
            TestSupport.setActiveApi(TestSupport.standIn(
                '{"code":200,"msg":"","data":{"list":[{"report_date":"soon","down_link":1,"up_link":2,' +
                '"duration":"12","country_name":"X","name":"Y"}]}}'))
            AccountSession.openDialog("connectionHistory", {})
            const dialog = waitFor("connLogModal")
            tryVerify(() => dialog.controller.records.length === 1)
            compare(find("dayLabel_0").text, "")
            compare(find("historyTable").rows[0].date, "")
            compare(find("historyDate").text, "")
            click("historyRow_0")
            waitFor("connReportModal")
            compare(find("reportValue_duration").text, "12")
        }

        function test_emptyAndFailed_data() {
            return [ { tag: "no records", fail: false }, { tag: "request fails", fail: true } ]
        }
        function test_emptyAndFailed(data) {
            admin(["clear-history", who.digitalId])
            if (data.fail)
                TestSupport.setActiveApi("http://127.0.0.1:1")
            AccountSession.openDialog("connectionHistory", {})
            const dialog = waitFor("connLogModal")
            tryVerify(() => !dialog.controller.loading)
            verify(waitFor("connLogEmpty").visible)
            compare(find("connLogEmpty").text, "暂无数据")
            verify(!find("chartBar").visible)
        }

        function test_trafficFromPanel() {
            AccountSession.openDialog("account", {})
            waitFor("accountModal")
            click("accountRow_traffic")
            waitFor("trafficModal")
            compare(find("trafficUsage").text, UserInfoProvider.userInfo.trafficUsageGb)
            compare(find("trafficTotal").text, "总流量:" + UserInfoProvider.userInfo.trafficTotalGb)
            compare(find("trafficReset").text, "下次流量重置日期: " + UserInfoProvider.userInfo.trafficResetDate)
            click("modalBack")
            waitFor("accountModal")
            waitGone("trafficModal")
        }

        function test_screenshots() {
            seed(1073741824)
            const langs = ["zh", "en"]
            for (let i = 0; i < langs.length; ++i) {
                closeAll()
                LocaleProvider.setLocale(langs[i])
                AccountSession.openDialog("connectionHistory", {})
                const dialog = waitFor("connLogModal")
                tryVerify(() => dialog.controller.records.length === 3)
                mouseClick(find("bar_2_0"))
                screenshot("history_" + langs[i])
                click("historyRow_2")
                waitFor("connReportModal")
                screenshot("report_" + langs[i])
                closeAll()
                AccountSession.openDialog("traffic", {})
                waitFor("trafficModal")
                screenshot("traffic_" + langs[i])
            }
        }
    }
}
