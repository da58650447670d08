import QtQuick
import QtQuick.Controls
import Brevane

// A list that loads itself page by page as the user scrolls (rules in ScrollListPager).
// fetchApi(page, pageSize, extraParams) returns the envelope {code, data: {total, list}} or a promise of it;
// without it, answer `pager.fetchRequested(requestId, page, pageSize, extra)` with `pager.deliver(...)`.
// `delegate` draws one item (modelData); in a grid, size items with `cellWidth`.
Flickable {
    id: root
    property var fetchApi
    property Component delegate
    property bool isCustomList: false
    property int crossAxisCount: 1
    property var extraParams
    property real spacing: 0
    property Component emptyView
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    property color endTextColor: Theme.color("onColor")

    readonly property alias pager: pager
    readonly property bool grid: isCustomList || crossAxisCount > 1
    readonly property real innerWidth: width - leftPadding - rightPadding
    readonly property real cellWidth: grid
        ? (innerWidth - (Math.max(1, crossAxisCount) - 1) * spacing) / Math.max(1, crossAxisCount) : innerWidth

    contentWidth: width
    contentHeight: body.height + topPadding + bottomPadding
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    function fetch(requestId, page, pageSize, extra) {
        // Without fetchApi the owner answers pager.fetchRequested itself (for example from C++).
        if (typeof root.fetchApi !== "function")
            return
        let answer
        try {
            answer = root.fetchApi(page, pageSize, extra)
        } catch (e) {
            return
        }
        Promise.resolve(answer).then(model => {
            if (!model)
                return
            const data = model.data || {}
            pager.deliver(requestId, model.code || 0, data.list || [], data.total || 0)
        }, () => {})
    }

    function maxExtent() { return Math.max(0, contentHeight - height) }

    // A first page that does not fill the view leaves nothing to scroll; ask for more as if scrolled.
    function fillView() {
        if (!pager.loading && !pager.ended && contentHeight <= height)
            pager.scrolled(contentY, maxExtent())
    }

    ScrollListPager {
        id: pager
        extraParams: root.extraParams
        onFetchRequested: (requestId, page, pageSize, extra) => root.fetch(requestId, page, pageSize, extra)
        // A reloaded list starts at its top.
        onExtraParamsChanged: root.contentY = 0
    }

    onContentYChanged: pager.scrolled(contentY, maxExtent())
    // Checked once the items are laid out, so the height is the real one.
    onContentHeightChanged: Qt.callLater(fillView)
    onHeightChanged: Qt.callLater(fillView)
    Component.onCompleted: pager.load(true)
    Component.onDestruction: pager.detach()

    Column {
        id: body
        x: root.leftPadding
        y: root.topPadding
        width: root.innerWidth

        Grid {
            objectName: "scrollListGrid"
            visible: root.grid
            columns: Math.max(1, root.crossAxisCount)
            rowSpacing: root.spacing
            columnSpacing: root.spacing
            Repeater {
                model: root.grid ? pager.items : []
                delegate: root.delegate
            }
        }

        Column {
            objectName: "scrollListColumn"
            visible: !root.grid
            width: parent.width
            spacing: root.spacing
            // The gap follows every item, the last one too.
            bottomPadding: pager.count > 0 ? root.spacing : 0
            Repeater {
                model: root.grid ? [] : pager.items
                delegate: root.delegate
            }
        }

        Item {
            objectName: "scrollListLoading"
            visible: pager.loading
            width: parent.width
            height: visible ? 56 : 0
            Row {
                anchors.centerIn: parent
                spacing: 10
                BusyIndicator {
                    width: 24
                    height: 24
                    running: parent.parent.visible
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: qsTr("加载中...")
                    color: Theme.color("textSecondary")
                    font.pixelSize: 14
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Loader {
            objectName: "scrollListEmpty"
            active: pager.ended && pager.count === 0
            visible: active
            width: parent.width
            sourceComponent: root.emptyView ? root.emptyView : defaultEmpty
        }

        Item {
            visible: pager.ended && pager.count > 0
            width: parent.width
            height: visible ? endLabel.implicitHeight + 16 + 8 : 0
            Label {
                id: endLabel
                objectName: "scrollListEnd"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 16
                text: qsTr("没有更多数据了！")
                color: root.endTextColor
                font.pixelSize: 14
            }
        }
    }

    Component {
        id: defaultEmpty
        Item {
            height: 200
            Column {
                anchors.centerIn: parent
                spacing: 12
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 72
                    height: 56
                    radius: 12
                    color: Theme.color("primaryLight")
                    Rectangle {
                        anchors.centerIn: parent
                        width: 36
                        height: 4
                        radius: 2
                        color: Theme.color("emptyMark")
                    }
                }
                Label {
                    objectName: "scrollListEmptyText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("暂无数据")
                    color: Theme.color("textMuted")
                    font.pixelSize: 14
                }
            }
        }
    }
}
