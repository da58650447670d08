import QtQuick
import Brevane

// The privacy policy.
MemberServiceModal {
    objectName: "privacyModal"
    title: qsTr("隐私政策")
    documentName: "privacy_policy_content"
}
