import QtQuick
import Brevane

// The member service agreement, opened from the plan panel's agreement link.
DocumentModal {
    objectName: "memberServiceModal"
    title: qsTr("会员服务协议")
    documentName: "member_service_content"
}
