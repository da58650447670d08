import QtQuick
import QtQuick.Controls
import Brevane

// The region picker: a 200 × 280 white list at (732, 550) over a transparent barrier; a tap outside closes
// it, a row chooses its country. Opens scrolled so that the current row is the third visible one.
Popup {
    id: picker
    objectName: "checkCountry"
    property int token: 0
    property var countries: []
    property bool chinese: true
    property string currentCode
    property bool chosen: false

    parent: Overlay.overlay
    x: 732
    y: 550
    width: 200
    height: 280
    padding: 0
    modal: true
    dim: false
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    // Escape reaches a popup only while it has the focus.
    focus: true
    Overlay.modal: Rectangle { objectName: "checkCountryBarrier"; color: "transparent" }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
        NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }

    onClosed: if (!chosen) PcModals.countryPickerClosed(token)
    onOpened: Qt.callLater(scrollToCurrent)

    function scrollToCurrent() {
        list.contentY = PcModals.countryScrollOffset(PcModals.countryIndex(countries, currentCode))
    }

    background: Item {
        RoundedGlow {
            anchors.fill: panel
            glowRadius: 14
            cornerRadius: 20
            color: Theme.color("popupShadow")
        }
        Rectangle {
            id: panel
            anchors.fill: parent
            radius: 20
            color: Theme.color("card")
            border.width: 1
            border.color: Theme.color("border")
        }
    }

    contentItem: Item {
        id: clipArea
        // Rounded clipping needs shaders; under the software renderer the rows' inset keeps them clear of the
        // corners.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        layer.effect: RoundedMask { radius: 20 }
        ListView {
            id: list
            objectName: "countryList"
            // Rows stay clear of the rounded corners.
            anchors.fill: parent
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            clip: true
            model: picker.countries
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "country_" + modelData.isoA2
                width: ListView.view.width
                height: 54
                readonly property bool current: modelData.isoA2 === picker.currentCode
                Accessible.name: label.text
                background: Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    radius: 10
                    color: row.current ? Theme.color("primarySelected")
                                       : row.hovered ? Theme.color("hover") : Theme.color("card")
                }
                contentItem: Label {
                    id: label
                    leftPadding: 10
                    rightPadding: 10
                    text: picker.chinese ? row.modelData.nameCn : row.modelData.nameEn
                    color: row.current ? Theme.color("accent") : Theme.color("text")
                    font.pixelSize: 14
                    font.bold: row.current
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    picker.chosen = true
                    PcModals.countryChosen(picker.token, modelData)
                    picker.close()
                }
            }
        }
    }
}
