<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>ApiErrorRender</name>
    <message>
        <location filename="../qml/init_app/ApiErrorRender.qml" line="23"/>
        <source>无法连接服务</source>
        <translation>Cannot reach the service</translation>
    </message>
    <message>
        <location filename="../qml/init_app/ApiErrorRender.qml" line="29"/>
        <source>APP启动错误</source>
        <translation>App launch failed</translation>
    </message>
    <message>
        <location filename="../qml/init_app/ApiErrorRender.qml" line="39"/>
        <source>请重启APP或者访问官网重新下载</source>
        <translation>Please restart the APP or visit our website to re-download.</translation>
    </message>
    <message>
        <location filename="../qml/init_app/ApiErrorRender.qml" line="50"/>
        <source>重启APP</source>
        <translation>Restart APP</translation>
    </message>
    <message>
        <location filename="../qml/init_app/ApiErrorRender.qml" line="57"/>
        <source>访问官网</source>
        <translation>Visit our website</translation>
    </message>
</context>
<context>
    <name>CopyButton</name>
    <message>
        <location filename="../qml/components/CopyButton.qml" line="10"/>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>DFConfirm</name>
    <message>
        <location filename="../qml/components/DFConfirm.qml" line="33"/>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <location filename="../qml/components/DFConfirm.qml" line="55"/>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../qml/components/DFConfirm.qml" line="60"/>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DFModalTitle</name>
    <message>
        <location filename="../qml/components/DFModalTitle.qml" line="51"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>DFNavBar</name>
    <message>
        <location filename="../qml/components/DFNavBar.qml" line="66"/>
        <source>返回</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>DFScrollList</name>
    <message>
        <location filename="../qml/components/DFScrollList.qml" line="124"/>
        <source>加载中...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <location filename="../qml/components/DFScrollList.qml" line="150"/>
        <source>没有更多数据了！</source>
        <translation>No more data!</translation>
    </message>
    <message>
        <location filename="../qml/components/DFScrollList.qml" line="181"/>
        <source>暂无数据</source>
        <translation>No data</translation>
    </message>
</context>
<context>
    <name>LoadingPicture</name>
    <message>
        <location filename="../qml/components/LoadingPicture.qml" line="11"/>
        <source>加载中</source>
        <translation>Loading</translation>
    </message>
</context>
<context>
    <name>SettingModal</name>
    <message>
        <location filename="../qml/page/pc_modals/setting/SettingModal.qml" line="29"/>
        <source>设置</source>
        <translation>Setting</translation>
    </message>
    <message>
        <location filename="../qml/page/pc_modals/setting/SettingModal.qml" line="124"/>
        <source>选择国家或地区</source>
        <translation>Country or Region</translation>
    </message>
</context>
<context>
    <name>SettingModalController</name>
    <message>
        <location filename="../src/ui/setting_modal_controller.cpp" line="76"/>
        <source>当前会员类型不支持自定义国家！</source>
        <translation>Member type does not support custom country!</translation>
    </message>
</context>
<context>
    <name>UiHelpers</name>
    <message>
        <location filename="../src/ui/ui_helpers.cpp" line="22"/>
        <source>复制成功</source>
        <translation>Copied</translation>
    </message>
    <message>
        <location filename="../src/ui/ui_helpers.cpp" line="26"/>
        <source>周卡</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <location filename="../src/ui/ui_helpers.cpp" line="27"/>
        <source>月卡</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <location filename="../src/ui/ui_helpers.cpp" line="28"/>
        <source>季卡</source>
        <translation>Quarterly</translation>
    </message>
    <message>
        <location filename="../src/ui/ui_helpers.cpp" line="29"/>
        <source>年卡</source>
        <translation>Annually</translation>
    </message>
</context>
</TS>
