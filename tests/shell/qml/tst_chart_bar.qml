import QtQuick
import QtTest
import Brevane

// The traffic chart: its unit, day labels, scale and the tooltip of a pressed bar, in both languages.
Item {
    id: root
    width: 400
    height: 220

    TestCase {
        id: test
        name: "ChartBar"
        when: windowShown

        Component {
            id: chartComponent
            ChartBar {
                width: 340
                height: 170
                tooltipOffset: 10
            }
        }

        function init() {
            ShellFake.setLanguage("zh")
        }

        function test_unitAndLabels() {
            const chart = createTemporaryObject(chartComponent, root, {
                records: [{ report_date: "2024-03-04", down_link: 300 * 1048576, up_link: 20 * 1048576 },
                          { report_date: "2024-03-05", down_link: 1073741823, up_link: 0 }] })
            compare(chart.unit, "MB")
            compare(findChild(chart, "dayLabel_0").text, "03/04")
            compare(findChild(chart, "dayLabel_1").text, "03/05")
            chart.records = [{ report_date: "2024-03-05", down_link: 0, up_link: 1073741824 }]
            compare(chart.unit, "GB")
            compare(chart.groups.length, 1)
        }

        function test_tooltip_data() {
            return [
                { tag: "download zh", lang: "zh", bar: "bar_1_0", text: "下载\n512.0MB" },
                { tag: "upload zh", lang: "zh", bar: "bar_1_1", text: "上传\n64.5MB" },
                { tag: "download en", lang: "en", bar: "bar_1_0", text: "Download\n512.0MB" },
                { tag: "upload en", lang: "en", bar: "bar_1_1", text: "Upload\n64.5MB" },
            ]
        }
        function test_tooltip(data) {
            ShellFake.setLanguage(data.lang)
            const chart = createTemporaryObject(chartComponent, root, {
                records: [{ report_date: "2024-03-04", down_link: 1000 * 1048576, up_link: 0 },
                          { report_date: "2024-03-05", down_link: 512 * 1048576, up_link: 64.5 * 1048576 }] })
            waitForRendering(chart)
            const bar = findChild(chart, data.bar)
            verify(bar.height > 0)
            mousePress(bar, bar.width / 2, bar.height - 2)
            const tip = findChild(chart, "chartTooltip")
            compare(tip.visible, true)
            compare(tip.text, data.text)
            // Above its bar by the given distance.
            const barTop = bar.mapToItem(tip.parent, 0, 0).y
            fuzzyCompare(tip.y + tip.height + 10, barTop, 1)
            mouseRelease(bar, bar.width / 2, bar.height - 2)
        }

        function test_fixedScaleAndScrolling() {
            const many = []
            for (let i = 0; i < 12; ++i)
                many.push({ report_date: "2024-03-0" + (i % 9 + 1), down_link: 0, up_link: 0 })
            const chart = createTemporaryObject(chartComponent, root, { records: many, fixedScale: true })
            compare(chart.ticks[chart.ticks.length - 1].label, "400")
            const scroller = findChild(chart, "chartScroller")
            compare(scroller.contentWidth + chart.axisWidth, 12 * 40)
            verify(scroller.contentWidth > scroller.width)

            // Scrolled to the end, the last day's label is whole and the scroll bar sits below the labels.
            scroller.contentX = scroller.contentWidth - scroller.width
            waitForRendering(chart)
            const last = findChild(chart, "dayLabel_11")
            const right = last.mapToItem(scroller, last.width, 0).x
            verify(right <= scroller.width, "last label ends at " + right + " of " + scroller.width)
            const bar = findChild(chart, "chartScrollBar")
            const labelBottom = last.mapToItem(chart, 0, last.height).y
            const barTop = bar.mapToItem(chart, 0, 0).y
            verify(barTop >= labelBottom, "scroll bar at " + barTop + ", labels end at " + labelBottom)
            verify(barTop + bar.height <= chart.height + 0.5)
            grabImage(chart).save(ShellFake.screenshotDir + "/chart_scrolled.png")
        }

        // The shell hands the chart a new list every time its state notifies (every second while connected)
        // though the records rarely change: a list equal to the one shown leaves the chart as it is (no new
        // groups or scale for every binding on them to take up again); a different one is drawn.
        Component {
            id: spyComponent
            SignalSpy {
                signalName: "groupsChanged"
            }
        }
        function test_sameRecordsLeaveTheChart_data() {
            const shown = [{ report_date: "2024-03-04", down_link: 300 * 1048576, up_link: 20 * 1048576 },
                           { report_date: "2024-03-05", down_link: 100 * 1048576, up_link: 0 }]
            return [
                { tag: "equal copy", records: JSON.parse(JSON.stringify(shown)), changes: 0, day: "03/05" },
                { tag: "other day", records: [shown[0], { report_date: "2024-03-06", down_link: 100 * 1048576, up_link: 0 }],
                  changes: 1, day: "03/06" },
                { tag: "other figure", records: [shown[0], { report_date: "2024-03-05", down_link: 101 * 1048576, up_link: 0 }],
                  changes: 1, day: "03/05" },
                { tag: "fewer records", records: [shown[0]], changes: 1, day: "" },
            ].map(row => Object.assign(row, { shown: shown }))
        }
        function test_sameRecordsLeaveTheChart(data) {
            const chart = createTemporaryObject(chartComponent, root, { records: data.shown })
            const spy = createTemporaryObject(spyComponent, root, { target: chart })
            const bar = findChild(chart, "bar_0_0")
            const height = bar.height
            for (let i = 0; i < 5; ++i)
                chart.records = JSON.parse(JSON.stringify(data.records))
            compare(spy.count, data.changes)
            const label = findChild(chart, "dayLabel_1")
            compare(label ? label.text : "", data.day)
            compare(findChild(chart, "bar_0_0").height, height)
        }
    }
}
