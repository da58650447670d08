import QtQuick
import QtQuick.Controls
import Brevane

// A transparent page bar: the title centred, a back arrow on the left unless other left items are given,
// right items on the right, and an optional view under the title.
Item {
    id: bar
    objectName: "dfNavBar"
    property string title
    property color titleColor: Theme.color("textTitle")
    property Component leftItems: null
    property Component rightItems: null
    property Component belowTitle: null
    property real padding: 16
    property real barHeight: 56

    implicitHeight: barHeight + (bottomLoader.item ? bottomLoader.item.implicitHeight : 0)
    width: parent ? parent.width : 0

    Item {
        id: row
        width: parent.width
        height: bar.barHeight

        Loader {
            anchors.left: parent.left
            anchors.leftMargin: bar.padding
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.leftItems ? bar.leftItems : backArrow
        }
        Label {
            objectName: "navBarTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * 96)
            text: bar.title
            color: bar.titleColor
            font.pixelSize: 18
            font.bold: true
            font.letterSpacing: -0.02
            lineHeight: 1.16
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
        }
        Loader {
            anchors.right: parent.right
            anchors.rightMargin: bar.padding
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.rightItems
        }
    }

    Loader {
        id: bottomLoader
        anchors.top: row.bottom
        width: parent.width
        sourceComponent: bar.belowTitle
    }

    Component {
        id: backArrow
        DFIconButton {
            objectName: "navBack"
            iconSource: "qrc:/assets/svg_phone/back.svg"
            iconSize: 24
            accessibleName: qsTr("返回")
            onClicked: Router.pop()
        }
    }
}
