import QtQuick

// A layer effect that keeps its item inside a rectangle with rounded corners:
//     layer.enabled: true
//     layer.effect: RoundedMask { radius: 20 }
// Needs shaders: under the software renderer leave the layer off.
ShaderEffect {
    property real radius: 0
    readonly property size itemSize: Qt.size(width, height)
    fragmentShader: "qrc:/shaders/rounded_mask.frag.qsb"
}
