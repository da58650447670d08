import QtQuick

// A country's flag by its two-letter code, from the flags bundled at build time.
Image {
    property string code
    source: code.length === 2 ? "qrc:/assets/flags/" + code.toLowerCase() + ".svg" : ""
    sourceSize: Qt.size(width, height)
    fillMode: Image.PreserveAspectCrop
    smooth: true
    Accessible.role: Accessible.Graphic
}
